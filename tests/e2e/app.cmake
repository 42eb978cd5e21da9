# End-to-end tests of the built program: start-up, pacing in real time, signals, shutdown.
