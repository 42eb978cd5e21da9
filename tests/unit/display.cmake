# Unit tests of src/display.
