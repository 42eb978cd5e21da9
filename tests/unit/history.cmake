# Unit tests of src/history (battlog): the logger and the report.
