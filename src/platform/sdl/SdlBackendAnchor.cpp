// Keeps this backend library non-empty on every configuration.
