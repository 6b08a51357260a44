// Registers the game's components with the engine; filled in as the game grows.
