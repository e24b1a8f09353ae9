// Compiles the precompiled header of its tier; it has no code of its own.
