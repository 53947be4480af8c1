// Target pads of levels 1 and 2, whose flags belong to the door cue classes that read them,
// and the two pads that only open their doors.
//
//   PAD(class, FLAGS(), RAISES(tag, "parameter", flag...)...)  // door cues that read the flags
//
// RAISES(tag, "parameter", flag...) drives the bool parameter and raises (on entry) and
// lowers (on exit) every flag listed, which are class-wide flags of door cue classes
// (door_cues.inl). A pad with no flags in its entries is heard by no door cue.

PAD(trigger1,      FLAGS(), RAISES("box1", "open", sounddoor::yes1))  // sounddoor
PAD(trigger2,      FLAGS(), RAISES("box2", "open2", sounddoor::yes2))  // sounddoor
PAD(triggerbox1,   FLAGS(), RAISES("box1", "open", door1level2::yes1, door2level2::yes1))  // door2level2, door1level2
PAD(triggerbox2,   FLAGS(), RAISES("box2", "open2", door1level2::yes2, door2level2::yes2))  // door2level2, door1level2
PAD(triggerbox3,   FLAGS(), RAISES("box3", "open3", door1level2::yes3))  // door1level2
PAD(triggerbox4,   FLAGS(), RAISES("box4", "open4", door1level2::yes4))  // door1level2
PAD(sricletrigger, FLAGS(), RAISES("sricle1", "open", level2prison::yes1))  // level2prison
PAD(donattrigger,  FLAGS(), RAISES("donat1", "open", wallsoundlevel2::yes1))  // wallsoundlevel2
PAD(triggerboox,   FLAGS(), RAISES("box1", "open"))
PAD(tthregerbox1,  FLAGS(), RAISES("box1", "open"), RAISES("box2", "open2"))
