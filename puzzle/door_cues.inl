// Door cue classes, one per level (level 2 has four), and the class-wide flags each owns.
//
//   CUE(class, FLAGS(flag...))
//
// The cues of levels 1 and 2 own the flags their pads raise (cue_pads.inl); the others own
// none and read the pad classes' flags. Their rules are in door_rules.inl.

CUE(sounddoor,        FLAGS(yes1, yes2))
CUE(door1level2,      FLAGS(yes1, yes2, yes3, yes4))
CUE(door2level2,      FLAGS(yes1, yes2))
CUE(level2prison,     FLAGS(yes1))
CUE(wallsoundlevel2,  FLAGS(yes1))
CUE(sounddoorsleeve3, FLAGS())
CUE(sounddoorslelvl4, FLAGS())
CUE(sounddoorslelvl5, FLAGS())
CUE(sounddoorslelvl6, FLAGS())
CUE(sounddoorslelvl7, FLAGS())
CUE(sounddoorslelvl8, FLAGS())
CUE(sounddoorslelvl9, FLAGS())
CUE(sounddoorslelvl10, FLAGS())
CUE(sounddoorslelvl11, FLAGS())
CUE(sounddoorslelvl12, FLAGS())
CUE(sounddoorslelvl13, FLAGS())
CUE(sounddoorslelvl14, FLAGS())
CUE(sounddoorslelvl15, FLAGS())
CUE(sounddoorslelvl16, FLAGS())
CUE(sounddoorslelvl17, FLAGS())
CUE(sounddoorslelvl18, FLAGS())
CUE(sounddoorslelvl19, FLAGS())
CUE(sounddoorslelvl20, FLAGS())
