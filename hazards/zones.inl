// Hazard zone classes, one line per class.
//
//   HAZARD(class)              a hazard zone: kills the character that enters it
//   GUARDED(class, tag...)     a laser-guarded zone: harmless while a laser block with one
//                              of these tags (tested in this order) stands in it
//
// Every line stamps out a class of that name: a duplicate fails to compile.

HAZARD(aanimee)
HAZARD(aennamei)
GUARDED(aennameilaser, "laser", "laser2", "laser3")
HAZARD(aienameie)
GUARDED(aienameielaser, "laser", "laser2")
HAZARD(anamae)
GUARDED(anamaelaser, "laser", "laser2")
GUARDED(anim, "laser")
HAZARD(anim1)
HAZARD(anime)
HAZARD(anime1)
HAZARD(animee)
HAZARD(animee1)
GUARDED(animeeeliser, "laser")
HAZARD(animeei)
GUARDED(animeieliser, "laser")
GUARDED(animeliser, "laser")
GUARDED(animlaser, "laser")
HAZARD(animmmme)
GUARDED(animmmmelaser, "laser", "laser2", "laser3")
HAZARD(anmieiei)
GUARDED(anmiiilaser, "laser")
HAZARD(annemiee)
GUARDED(annemieelaser, "laser")
HAZARD(annnimme)
HAZARD(dieee)
GUARDED(dieeelaser, "laser")
GUARDED(dielesar, "laser", "laser2")
HAZARD(ianame)
GUARDED(ianamelaser, "laser")
GUARDED(inaamailaser, "laser")
HAZARD(inaami)
GUARDED(laseranime12, "laser")
HAZARD(triggeranimelevel3)
HAZARD(triggerdie)
HAZARD(triigeranime)
