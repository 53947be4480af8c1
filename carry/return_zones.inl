// The return zone classes: one line per class. Included with RETURN_ZONE defined.
//
//   RETURN_ZONE(class name,
//               tags tested on every entry, in this order; each moves the object in the
//                 tag's field (tag_fields in return_zone.h) to the zone's respawn point,
//               fields that differ from that table, as {tag, field} pairs,
//               declaration order exception: (field, the field it is declared after), or ())
//
// Fields are declared in the order their tags are tested, then `respownpoint` last.
RETURN_ZONE(key,           ("box1", "box2", "sricle1", "sricle2", "laser", "laser2", "trangle1"), (), ())
RETURN_ZONE(keyy,          ("box1", "box2", "sricle1", "sricle2", "donat1", "donat2", "trangle1", "trangle2", "laser", "laser2", "laser3"), (), ())
RETURN_ZONE(keey,          ("box1", "box2", "sricle1", "sricle2", "star1", "star2", "trangle1", "trangle2", "laser", "laser2", "donat1"), (), ())
RETURN_ZONE(kcey,          ("box1", "box2", "sricle1", "sricle2", "trangle1", "laser"), (), ())
RETURN_ZONE(ckcye,         ("box1", "box2", "sricle1", "sricle2", "donat1", "donat2", "trangle1", "star1", "laser", "laser2", "laser3"), (), ())
RETURN_ZONE(ccckeyy,       ("box1", "sricle1", "sricle2", "donat1", "laser"), (), ())
RETURN_ZONE(cceyretorn,    ("box1", "box2", "sricle1", "star1", "trangle1", "trangle2", "laser"), (), ())
RETURN_ZONE(ceyretorn,     ("box1", "box2", "sricle1", "star1", "star2", "trangle1", "trangle2", "trangle3", "laser"), (), ())
RETURN_ZONE(keeyyretorn,   ("box1", "box2", "sricle1", "sricle2", "star1", "star2", "star3", "star4", "trangle1", "trangle2", "laser"), (), ())
RETURN_ZONE(kekeyrespaon,  ("box1", "box2", "sricle1", "sricle2", "donat1", "laser"), (), ())
RETURN_ZONE(keyey,         ("box1", "box2", "sricle1", "sricle2", "donat1", "trangle1", "star1", "laser", "laser2"), (), ())
RETURN_ZONE(keyret,        ("box1", "star1", "sricle1", "sricle2", "donat1", "trangle1", "trangle2", "laser"), (), ())
RETURN_ZONE(keyreteoorn,   ("box1", "box2", "sricle1", "sricle2", "donat1", "star1", "trangle1", "trangle2", "laser"), (), ())
RETURN_ZONE(keyreteron,    ("box1", "sricle1", "donat1", "donat2", "star1", "trangle1", "laser"), ({"star1", "ztar1"}), ("ztar1", "thrangle1"))
RETURN_ZONE(keyreytornn,   ("box1", "star1", "sricle1", "donat1", "donat2", "trangle1", "laser"), ({"star1", "ztar1"}), ())
RETURN_ZONE(kyertorn,      ("box1", "sricle1", "sricle2", "donat1", "trangle1"), (), ())
RETURN_ZONE(keyyyretorn,   ("box1", "box2", "sricle1", "sricle2", "donat1", "star1", "trangle1", "laser"), (), ())
RETURN_ZONE(reetornkey,    ("box1", "box2", "box3", "box4", "donat1", "sricle1"), ({"sricle1", "sricle"}), ())
RETURN_ZONE(rttornkey,     ("box1", "box2", "sricle1", "sricle2", "donat1", "donat2", "trangle1", "trangle2"), (), ())
RETURN_ZONE(triggerreturn, ("box1", "box2"), ({"box1", "player"}, {"box2", "player2"}), ())
