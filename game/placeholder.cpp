// Room of the game; filled by the subsystems.
