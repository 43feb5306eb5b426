// The app library collects everything main() uses, so tests can drive the same code.
