// The carry controller classes: one line per class. Included with CARRY_CLASS defined to
// stamp out the classes, their registration and ResetCarryState.
//
//   CARRY_CLASS(class name, reach R in world units: the largest item-to-carry-point
//               distance, measured in the previous frame, at which a take request picks up)
//
// Classes whose flags other components also touch: box1hold (bottuonbox2 writes its
// truebox/falsebox); box1level2, pickkkupbox, pickkkuupbox1, pickupbox, pickupbox1,
// pickuppbbox1 and pickuppbox1 (partners of the caged carry classes, caged_classes.inl).
CARRY_CLASS(beckupbox1,    2.5f)
CARRY_CLASS(bhickupbox1,   2.2f)
CARRY_CLASS(box1hold,      5.1f)
CARRY_CLASS(box1level2,    6.1f)
CARRY_CLASS(bpickupbox1,   3.0f)
CARRY_CLASS(cickupbox,     2.0f)
CARRY_CLASS(fickupbox1,    1.5f)
CARRY_CLASS(holdpbox1,     2.0f)
CARRY_CLASS(oickubbox1,    1.5f)
CARRY_CLASS(pekcupbox1,    3.5f)
CARRY_CLASS(picckkuupbox1, 2.7f)
CARRY_CLASS(picckupbox,    4.0f)
CARRY_CLASS(pickkkupbox,   2.0f)
CARRY_CLASS(pickkkuupbox1, 2.0f)
CARRY_CLASS(pickupbox,     2.5f)
CARRY_CLASS(pickupbox1,    2.5f)
CARRY_CLASS(pickuppbbox1,  4.0f)
CARRY_CLASS(pickuppbox1,   3.0f)
CARRY_CLASS(pickuupbox,    3.7f)
CARRY_CLASS(ppbeikcupbox1, 1.2f)
