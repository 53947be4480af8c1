// Walks every door cue rule of all twenty levels against a transcription of the shapes each
// rule asks for, written down separately from the rule table the game uses: for each rule,
// shapes with those tags arrive on a pad of the named class and the cue must sound as often
// as the transcription says; a shape that satisfies nothing on its own sounds nothing.
//
// Shapes syntax: tags joined by "&" (all) and "|" (any), parentheses for groups,
// "2 of a, b, c" for at least two. "pad:tag" names the pad an arrival lands on, for the
// levels whose rules read flags raised by several pads; otherwise the row's pad is used.
#include <cctype>
#include <map>
#include <memory>
#include <tuple>
#include <set>
#include <vector>

#include "tests/puzzle/puzzle_fixture.h"

namespace {

// One row is one rule. Every row gets scenes of its own, so rows do not influence one another and
// their order does not matter.
struct Wiring {
    // Not unique: several rules can sound the same cue, as the eight sounddoorsleeve3 rows do.
    const char* cue;
    const char* pad;  // the pad every arrival lands on, or "" when each atom names its pad
    // One group may hold only one kind of operator. Mixing "&" and "|" needs parentheses, or the
    // parser reports trailing text.
    const char* shapes;
};

// Pads and cues are looked up by these exact spellings, which differ from level to level, so they
// must not be tidied up. The first five rows leave the pad empty and name one in every atom. A row
// added or removed also means changing the count checked at the start of the test.
const Wiring kWiring[] = {
    {"sounddoor", "", "trigger1:box1 & trigger2:box2"},
    {"door2level2", "", "triggerbox1:box1 & triggerbox2:box2"},
    {"door1level2", "", "triggerbox1:box1 & triggerbox2:box2 & triggerbox3:box3 & triggerbox4:box4"},
    {"level2prison", "", "sricletrigger:sricle1"},
    {"wallsoundlevel2", "", "donattrigger:donat1"},
    {"sounddoorsleeve3", "box1targget", "box1 & box2"},
    {"sounddoorsleeve3", "box2targget", "box1 | box2"},
    {"sounddoorsleeve3", "sercle1targget", "sricle1 & sricle2"},
    {"sounddoorsleeve3", "sercle2targget", "sricle1 | sricle2"},
    {"sounddoorsleeve3", "tringle1target", "trangle1 & trangle2"},
    {"sounddoorsleeve3", "tringle2target", "trangle1 | trangle2"},
    {"sounddoorsleeve3", "donat1targget", "donat1 & donat2"},
    {"sounddoorsleeve3", "donat2targget", "donat1 | donat2"},
    {"sounddoorslelvl4", "triggerbox", "box1"},
    {"sounddoorslelvl4", "triggerdonat1", "donat1 & donat2"},
    {"sounddoorslelvl4", "triggerdonat2", "donat1 | donat2"},
    {"sounddoorslelvl4", "triggersricel", "sricle1"},
    {"sounddoorslelvl4", "triggerstar", "star1"},
    {"sounddoorslelvl4", "triggertrangel", "trangle1 & sricle1 & box1"},
    {"sounddoorslelvl5", "triggerbox", "box1"},
    {"sounddoorslelvl5", "triggerboxx1", "box1 & box2"},
    {"sounddoorslelvl5", "triggerboxx2", "box1 | box2"},
    {"sounddoorslelvl5", "triggerstar1", "star1"},
    {"sounddoorslelvl5", "triggersricle1", "sricle1 & sricle2"},
    {"sounddoorslelvl5", "triggerdonatt", "donat1"},
    {"sounddoorslelvl5", "triggertranglee2", "trangle1 | trangle2"},
    {"sounddoorslelvl5", "triggertranglee1", "trangle1 & trangle2"},
    {"sounddoorslelvl5", "unlockprisonlvl5", "(box1 | box2) & (trangle1 | trangle2)"},
    {"sounddoorslelvl6", "triggrsricle1", "sricle1 & sricle2"},
    {"sounddoorslelvl6", "triggrsricle2", "sricle1 | sricle2"},
    {"sounddoorslelvl6", "triggrstar", "star1"},
    {"sounddoorslelvl6", "triggldonat", "donat1"},
    {"sounddoorslelvl6", "triggertrangl1", "trangle1 & trangle2"},
    {"sounddoorslelvl6", "triggertrangl2", "trangle1 | trangle2"},
    {"sounddoorslelvl7", "triggerddonat1", "donat1 & donat2"},
    {"sounddoorslelvl7", "triggerddonat2", "donat1 | donat2"},
    {"sounddoorslelvl7", "triggersstar", "star1"},
    {"sounddoorslelvl7", "triggerttrangle", "trangle1"},
    {"sounddoorslelvl7", "triggerbbox", "box1"},
    {"sounddoorslelvl7", "triggeerssricle", "sricle1"},
    {"sounddoorslelvl8", "trigerersreicle1", "sricle1 & sricle2"},
    {"sounddoorslelvl8", "trigerersreicle2", "sricle1 | sricle2"},
    {"sounddoorslelvl8", "trigerertrangle", "trangle1"},
    {"sounddoorslelvl8", "triggererbox", "box1"},
    {"sounddoorslelvl8", "triggererdonat", "donat1"},
    {"sounddoorslelvl9", "triggerssricl1", "sricle1 & sricle2"},
    {"sounddoorslelvl9", "triggerssricl2", "sricle1 | sricle2"},
    {"sounddoorslelvl9", "triggerssstar", "star1"},
    {"sounddoorslelvl9", "triggertttrangle", "trangle1"},
    {"sounddoorslelvl9", "triggerddonat", "donat1"},
    {"sounddoorslelvl9", "triggerbbox2", "box1 & box2"},
    {"sounddoorslelvl9", "triggerbbox1", "box1"},
    {"sounddoorslelvl9", "trigersricletrangle", "(sricle1 | sricle2) & trangle1"},
    {"sounddoorslelvl10", "ttrrriiggrsricle1", "sricle1 | sricle2"},
    {"sounddoorslelvl10", "ttrrriiggrsricle2", "sricle1 & sricle2"},
    {"sounddoorslelvl10", "triiggerrbox1", "box1 | box2"},
    {"sounddoorslelvl10", "trigggerrtrangle1", "trangle1 & trangle2"},
    {"sounddoorslelvl10", "trigggerrstar1", "star1"},
    {"sounddoorslelvl10", "trigggerrstar2", "star2"},
    {"sounddoorslelvl10", "trigggerrstar3", "star3"},
    {"sounddoorslelvl10", "trigggerrstar4", "star4"},
    {"sounddoorslelvl10", "trigerboxsricle", "(box1 | box2) & (sricle1 | sricle2)"},
    {"sounddoorslelvl10", "triiggerrbox2", "(star1 | star2 | star3 | star4) & (trangle1 | trangle2)"},
    {"sounddoorslelvl10", "trigggerrtrangle2", "(sricle1 | sricle2) & (trangle1 | trangle2)"},
    {"sounddoorslelvl11", "trrrigeersricle1", "sricle1"},
    {"sounddoorslelvl11", "trigertrangledoor", "trangle1 | trangle2 | trangle3"},
    {"sounddoorslelvl11", "trrrigeerbox1", "box1 & box2"},
    {"sounddoorslelvl11", "trrrigeerstar1", "star1 & star2"},
    {"sounddoorslelvl11", "trriigerrtrangle2", "2 of trangle1, trangle2, trangle3"},
    {"sounddoorslelvl11", "trriigerrtrangle1", "trangle1 & trangle2 & trangle3"},
    {"sounddoorslelvl11", "trrrigeerbox2", "(box1 | box2) & sricle1"},
    {"sounddoorslelvl11", "trrrigeerstar2", "(trangle1 | trangle2 | trangle3) & (star1 | star2)"},
    {"sounddoorslelvl12", "treggerrtrangle2", "trangle1 | trangle2"},
    {"sounddoorslelvl12", "treggerrtrangle1", "trangle1 & trangle2"},
    {"sounddoorslelvl12", "treggerrstar1", "star1"},
    {"sounddoorslelvl12", "treggerrsricle1", "sricle1"},
    {"sounddoorslelvl12", "treggerrbox1", "box1 & box2"},
    {"sounddoorslelvl12", "treggerrbox2", "(box1 | box2) & sricle1"},
    {"sounddoorslelvl13", "thregerbox1", "box1 & box2"},
    {"sounddoorslelvl13", "thregerdonat", "donat1"},
    {"sounddoorslelvl13", "thregersricle1", "sricle1 & sricle2"},
    {"sounddoorslelvl13", "thregersricle2", "(sricle1 | sricle2) & (box1 | box2)"},
    {"sounddoorslelvl14", "tthregersricle1", "sricle1 & sricle2"},
    {"sounddoorslelvl14", "tthregertrangle", "trangle1"},
    {"sounddoorslelvl14", "tthregerbox2", "(box1 | box2) & (sricle1 | sricle2)"},
    {"sounddoorslelvl15", "treigeerbox1", "box1 & box2"},
    {"sounddoorslelvl15", "treigeerdonat1", "donat1 & donat2"},
    {"sounddoorslelvl15", "treigeertrangle1", "trangle1 & trangle2"},
    {"sounddoorslelvl15", "treigeersricle1", "sricle1 & sricle2"},
    {"sounddoorslelvl15", "treigeerbox2", "(box1 | box2) & (sricle1 | sricle2)"},
    {"sounddoorslelvl16", "thtregerdonat", "donat1"},
    {"sounddoorslelvl16", "thtregerbox1", "box1 | box2"},
    {"sounddoorslelvl16", "thtregertrangle1", "trangle1 | trangle2"},
    {"sounddoorslelvl16", "thtregerstar1", "star1 & star2"},
    {"sounddoorslelvl16", "thtregersricle1", "sricle1 & sricle2"},
    {"sounddoorslelvl16", "thtregersricle2", "(box1 | box2) & (sricle1 | sricle2)"},
    {"sounddoorslelvl16", "thtregerstar2", "(star1 | star2) & (sricle1 | sricle2)"},
    {"sounddoorslelvl17", "driggerbox1", "box1 & box2"},
    {"sounddoorslelvl17", "driggersricle1", "sricle1 & sricle2"},
    {"sounddoorslelvl17", "driggertrangle", "trangle1"},
    {"sounddoorslelvl17", "driggerbox2", "(box1 | box2) & (sricle1 | sricle2)"},
    {"sounddoorslelvl18", "yhriggertrangle", "trangle1"},
    {"sounddoorslelvl18", "yhriggerbox1", "box1 & box2"},
    {"sounddoorslelvl18", "yhriggerdonat1", "donat1 & donat2"},
    {"sounddoorslelvl18", "yhriggersricle1", "sricle1 & sricle2"},
    {"sounddoorslelvl18", "yhriggerstar", "star1 & (box1 | box2)"},
    {"sounddoorslelvl19", "dthhigersricle1", "sricle1 & sricle2"},
    {"sounddoorslelvl19", "dthhigersricle2", "sricle1 | sricle2"},
    {"sounddoorslelvl19", "dthhigerdonat", "donat1"},
    {"sounddoorslelvl19", "dthhigerbox", "box1"},
    {"sounddoorslelvl20", "trigger1box", "box1 & box2"},
    {"sounddoorslelvl20", "trigger1sricle", "sricle1 & sricle2"},
    {"sounddoorslelvl20", "trigger1donat", "donat1"},
    {"sounddoorslelvl20", "trigger1star", "star1"},
    {"sounddoorslelvl20", "trigger1trangle", "trangle1"},
    {"sounddoorslelvl20", "trigger2sricle", "(sricle1 | sricle2) & (box1 | box2)"},
};

// --- a tiny model of the transcription: atoms that arrived and were not yet answered ----

struct Atom {
    // The pad is part of the identity: the same tag on two pads makes two different atoms.
    std::string pad, tag;
    // Orders by pad and then by tag, which std::set needs to hold atoms and find them again.
    friend bool operator<(const Atom& a, const Atom& b) { return std::tie(a.pad, a.tag) < std::tie(b.pad, b.tag); }
};

// One step of a parsed rule. A Leaf uses only atom and leaves parts empty; the other kinds use
// only parts.
struct Node {
    enum Kind { Leaf, All, Any, TwoOf } kind = Leaf;
    Atom atom;
    std::vector<Node> parts;

    // Counts the parts that hold, and the kind decides how many are needed. For "(box1 | box2) &
    // sricle1" with only box2 pending, the group holds and the leaf does not, so n is 1 of 2 and
    // the rule fails; adding sricle1 makes it 2 of 2.
    bool holds(const std::set<Atom>& pending) const {
        if (kind == Leaf) return pending.count(atom) > 0;
        int n = 0;
        for (const Node& p : parts) n += p.holds(pending) ? 1 : 0;
        if (kind == All) return n == static_cast<int>(parts.size());
        if (kind == Any) return n >= 1;
        // Only TwoOf is left here, and more than two also satisfies it.
        return n >= 2;
    }
    // Collects the leaves from left to right, as written in the row. The test lets the shapes
    // arrive in this order, so it decides at which arrival a sound is expected.
    void atoms(std::vector<Atom>& out) const {
        if (kind == Leaf) out.push_back(atom);
        for (const Node& p : parts) p.atoms(out);
    }
};

// A recursive descent parser: expr reads a list of terms, term a group or a single atom, and leaf
// the atom itself. Mistakes in a row are reported as test failures and not thrown, so parsing
// carries on and still returns a tree. The position is never reset, so each Parser serves for one
// parse() call.
class Parser {
public:
    // The pad is the default for atoms that do not name their own.
    Parser(std::string text, std::string pad) : s_(std::move(text)), pad_(std::move(pad)) {}
    Node parse() {
        Node n = expr();
        skip();
        // Catches mixed operators: "a & b | c" stops after b and leaves "| c" unread.
        EXPECT_EQ(pos_, s_.size()) << "trailing text in '" << s_ << "'";
        return n;
    }

private:
    Node expr() {
        skip();
        // Has to come before term(), which would read the "2" as a tag. The match is exact, with
        // single spaces, and the list takes plain atoms only, no groups.
        if (s_.compare(pos_, 5, "2 of ") == 0) {
            pos_ += 5;
            Node n{Node::TwoOf, {}, {}};
            n.parts.push_back(leaf());
            while (eat(',')) n.parts.push_back(leaf());
            return n;
        }
        Node first = term();
        // Whichever operator follows the first term fixes the kind for the whole list, and the
        // inner loop then takes only that one. With neither, the single term is returned as it is,
        // so "box1" gives a bare Leaf.
        for (char op : {'&', '|'}) {
            if (!peek(op)) continue;
            Node n{op == '&' ? Node::All : Node::Any, {}, {first}};
            while (eat(op)) n.parts.push_back(term());
            return n;
        }
        return first;
    }
    Node term() {
        if (eat('(')) {
            // A group is a full expression again, so groups may be nested.
            Node n = expr();
            EXPECT_TRUE(eat(')')) << "missing ) in '" << s_ << "'";
            return n;
        }
        return leaf();
    }
    // Takes the longest run of letters, digits and colons. "trigger1:box1" becomes pad "trigger1"
    // with tag "box1"; a plain "box1" gets the row's pad.
    Node leaf() {
        skip();
        std::size_t start = pos_;
        while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == ':')) ++pos_;
        std::string word = s_.substr(start, pos_ - start);
        // An empty word means an operator or parenthesis with no tag after it. The position stays
        // put, but the loops that call this consume an operator or comma each time round, so they
        // still end.
        EXPECT_FALSE(word.empty()) << "expected a tag at " << start << " in '" << s_ << "'";
        auto colon = word.find(':');
        if (colon == std::string::npos) return Node{Node::Leaf, {pad_, word}, {}};
        return Node{Node::Leaf, {word.substr(0, colon), word.substr(colon + 1)}, {}};
    }
    void skip() {
        while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
    }
    // Skips spaces first, so pos_ can move even when the answer is false; this lets the rows space
    // their operators freely.
    bool peek(char c) {
        skip();
        return pos_ < s_.size() && s_[pos_] == c;
    }
    bool eat(char c) {
        if (!peek(c)) return false;
        ++pos_;
        return true;
    }
    std::string s_, pad_;
    // Never passes the end of the text, which keeps the compare and substr calls within range.
    std::size_t pos_ = 0;
};

// --- one run: a scene with the cue, the pads the row names, and the given arrivals ---------

struct Level {
    // Holds the scene that sound and pads point into, so those pointers are good only as long as
    // this Level exists.
    puzzletest::PuzzleScene world;
    engine::AudioSource* sound = nullptr;
    // Keyed by name so that atoms on the same pad share one: "box1 & box2" makes one pad, while
    // the first row makes trigger1 and trigger2.
    std::map<std::string, engine::Object*> pads;

    // Takes all atoms of the rule even when fewer will arrive, so every pad the rule reads is
    // there in each run. Cue and pads are made before the first frame.
    explicit Level(const Wiring& w, const std::vector<Atom>& atoms) {
        sound = world.cue(w.cue);
        for (const Atom& a : atoms)
            if (!pads.count(a.pad)) pads[a.pad] = &world.pad(a.pad);
        world.frame();  // activation
    }
    // Each arrival is a shape made for it, followed by one frame so that the cue can react before
    // anything is counted. The pad must come from the atoms given to the constructor, or at()
    // throws.
    void arrive(const Atom& a) {
        world.enter(*pads.at(a.pad), world.shape(a.tag));
        world.frame();
    }
    // A running total since the scene was made, so it is compared with the total expected so far.
    int sounds() const { return sound->playCount(); }
};

std::string describe(const Wiring& w) { return std::string(w.cue) + " / " + w.pad + ": " + w.shapes; }

// Runs each rule three ways: all shapes in turn, each shape alone, and visitors that should not
// count. The model works from the transcription only, so a difference points to either the game's
// table or the row.
TEST(CueWiring, EveryRuleSoundsForTheShapesItAsksFor) {
    // Guards against a row lost or added by accident, which the loop below would not notice.
    EXPECT_EQ(std::size(kWiring), 116u);
    for (const Wiring& w : kWiring) {
        SCOPED_TRACE(describe(w));
        Node rule = Parser(w.shapes, w.pad).parse();
        std::vector<Atom> atoms;
        rule.atoms(atoms);

        // Every shape arrives in turn; the model answers and clears what has arrived.
        Level run(w, atoms);
        // Shapes that have arrived since the last expected sound; the model's counterpart to the
        // flags the game keeps.
        std::set<Atom> pending;
        int expected = 0;
        for (const Atom& a : atoms) {
            pending.insert(a);
            // A satisfied rule sounds once and forgets its shapes. For "box1 | box2" each arrival
            // satisfies it, so 2 sounds are expected. For "2 of trangle1, trangle2, trangle3" the
            // second arrival sounds and clears, and the third alone is too few, so the total stays
            // 1.
            if (rule.holds(pending)) {
                ++expected;
                pending.clear();
            }
            run.arrive(a);
            // Checked after every arrival and not just at the end, so a cue that sounds too early
            // or too late fails even if its final total is right.
            EXPECT_EQ(run.sounds(), expected) << "after " << a.pad << ":" << a.tag;
        }
        // With every shape delivered the rule must have held at least once; otherwise a row that
        // can never be satisfied would pass on silence.
        EXPECT_GE(expected, 1);

        // Each shape alone: it sounds once if it satisfies the rule by itself, else not at all.
        for (const Atom& a : atoms) {
            // A new scene for each shape, so nothing left over from an earlier arrival can help to
            // satisfy the rule.
            Level alone(w, atoms);
            alone.arrive(a);
            // Gives 1 for each shape of "box1 | box2" and 0 for each of "box1 & box2".
            EXPECT_EQ(alone.sounds(), rule.holds({a}) ? 1 : 0) << "only " << a.pad << ":" << a.tag;
        }

        // The character and a laser block on every pad satisfy nothing.
        Level foreign(w, atoms);
        // Neither tag used here appears in any row, so every pad gets two visitors that no rule
        // asks for.
        for (const auto& [name, obj] : foreign.pads) {
            foreign.world.enter(*obj, foreign.world.shape("Player"));
            foreign.world.enter(*obj, foreign.world.shape("laser"));
        }
        // One frame after all the arrivals is enough, as the only total expected is zero.
        foreign.world.frame();
        EXPECT_EQ(foreign.sounds(), 0);
    }
}

}  // namespace
