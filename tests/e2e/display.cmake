# End-to-end tests of the built program: display.
