# Unit tests of src/battery.
