/*
 * Turns the progress record into a .NET BinaryFormatter stream and back. Write emits a fixed
 * sequence of records. Read hands the bytes to a Parser, which takes them through a bounds-checked
 * Reader, files objects by id and tracks unfinished ones on a stack of frames rather than by
 * recursion. References are followed only after the end record, since an object may be named
 * before it appears. Malformed input throws Refused, which ReadOnce turns into an error text, and
 * Read may then try a second pass with other assumptions about member types.
 */
#include "core/GlobalDataCodec.h"

#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <variant>

namespace rm {
namespace {

constexpr char kClassName[] = "GlobalData";
// 70 characters long, so its length prefix takes one byte. The parser reads a library's name past
// and keeps just its id, so this text matters to other readers of the stream, not to Read.
constexpr char kLibraryName[] =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Record types of the format.
enum Rec : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// Says how a member or array item is stored. BtPrimitiveArray must stay the highest value, because
// the parser refuses codes by comparing against it.
enum BinType : uint8_t {
    BtPrimitive = 0,
    BtString = 1,
    BtObject = 2,
    BtSystemClass = 3,
    BtClass = 4,
    BtObjectArray = 5,
    BtStringArray = 6,
    BtPrimitiveArray = 7,
};

// The primitive code for Int32, the one kind whose value the parser keeps; the other kinds are
// read past to stay in step with the stream.
constexpr uint8_t kInt32 = 8;
// Limit on the frames open at once in Parser::stack_, checked by Push.
constexpr int kMaxDepth = 32;

// ---- writing ----

void PutByte(std::vector<uint8_t>& out, uint8_t b) {
    out.push_back(b);
}
// Lowest byte first, whatever the machine's own order: 324 (0x144) becomes 44 01 00 00. Going
// through unsigned makes the shifts well defined for negatives, so -1 becomes FF FF FF FF.
void PutInt(std::vector<uint8_t>& out, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}
// The length goes first, seven bits a byte from the low end, with the high bit set while more
// follow: 200 becomes C8 01. The do-while matters for an empty string, which still needs its
// single zero byte.
void PutString(std::vector<uint8_t>& out, std::string_view s) {
    size_t n = s.size();
    do {
        uint8_t b = n & 0x7f;
        n >>= 7;
        if (n) b |= 0x80;
        out.push_back(b);
    } while (n);
    out.insert(out.end(), s.begin(), s.end());
}

// ---- reading ----

struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A cursor over bytes it does not own, so the caller's buffer must outlive it. Each read calls
// Need before touching the data and moves pos_ only afterwards; pos_ therefore never passes the
// end and remaining() cannot wrap below zero.
class Reader {
  public:
    explicit Reader(std::span<const uint8_t> b) : b_(b) {}
    size_t remaining() const { return b_.size() - pos_; }
    uint8_t Byte() {
        Need(1);
        return b_[pos_++];
    }
    int32_t Int() {
        Need(4);
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<uint32_t>(b_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return static_cast<int32_t>(u);
    }
    void Skip(size_t n) {
        Need(n);
        pos_ += n;
    }
    std::string String() {
        // 7-bit length, at most five bytes; non-minimal (over-long) forms are accepted.
        uint64_t len = 0;
        for (int i = 0;; ++i) {
            if (i == 5) throw Refused("string length prefix longer than five bytes");
            uint8_t b = Byte();
            len |= static_cast<uint64_t>(b & 0x7f) << (7 * i);
            if (!(b & 0x80)) break;
        }
        if (len > 0x7fffffff) throw Refused("string length out of range");
        Need(static_cast<size_t>(len));
        std::string s(reinterpret_cast<const char*>(b_.data() + pos_), static_cast<size_t>(len));
        pos_ += static_cast<size_t>(len);
        return s;
    }

  private:
    void Need(size_t n) const {
        // Compares with what is left instead of adding n to pos_, since that sum could overflow
        // for a huge n.
        if (remaining() < n) throw Refused("stream truncated");
    }
    std::span<const uint8_t> b_;
    size_t pos_ = 0;
};

struct Null {};
// The id of an object in Parser::objects_. Inline objects and references are both stored this way,
// so Resolve need not tell them apart.
struct RefTo {
    int32_t id;
};
using Value = std::variant<Null, int64_t, RefTo, std::monostate>;  // monostate: other primitive

struct ClassMeta;
// A class object points at its metadata, which many objects may share (ClassWithId): a
// copy per object would let a few bytes of input cost kilobytes each. Its values grow as
// they are read, never ahead of the input.
struct ClassObj {
    const struct ClassMeta* meta;
    std::vector<Value> values;
};
struct IntArray {
    std::vector<int32_t> items;
};
struct OtherObj {};  // strings and arrays the record does not need
using Obj = std::variant<ClassObj, IntArray, OtherObj>;

struct MemberType {
    uint8_t binType;
    uint8_t primitive;  // for BtPrimitive / BtPrimitiveArray
};
// When `typed` is set, `types` runs parallel to `memberNames`, and FillTop looks up a member's
// type by the index of its value.
struct ClassMeta {
    std::string name;
    std::vector<std::string> memberNames;
    std::vector<MemberType> types;  // empty: values are all records
    bool typed;
};

// Size of a raw primitive; 0 for variable-length kinds handled separately.
int PrimitiveSize(uint8_t t) {
    switch (t) {
        case 1:
        case 2:
        case 10:
            return 1;  // Boolean, Byte, SByte
        case 7:
        case 14:
            return 2;  // Int16, UInt16
        case 8:
        case 11:
        case 15:
            return 4;  // Int32, Single, UInt32
        case 6:
        case 9:
        case 12:
        case 13:
        case 16:
            return 8;  // Double, Int64, TimeSpan, DateTime, UInt64
        case 3:
        case 5:
        case 18:
            return 0;  // Char, Decimal, String
        case 17:
            return -1;  // Null
        default:
            throw Refused("unknown primitive type " + std::to_string(t));
    }
}

Value ReadPrimitive(Reader& r, uint8_t t) {
    // Looked up before any data is read, so an unknown kind is refused here. Null gives -1,
    // matches neither branch below and consumes nothing.
    int size = PrimitiveSize(t);
    if (t == kInt32) return static_cast<int64_t>(r.Int());
    if (size > 0) {
        r.Skip(static_cast<size_t>(size));
    } else if (size == 0) {
        if (t == 3) {  // one UTF-8 character
            uint8_t lead = r.Byte();
            // The lead byte tells how many bytes follow: 0x41 has none, 0xC3 one, 0xE2 two and
            // 0xF0 three.
            int extra = lead < 0x80 ? 0 : lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : 1;
            r.Skip(static_cast<size_t>(extra));
        } else {
            r.String();
        }
    }
    return std::monostate{};
}

// An object being filled with values: a class's members or an array's items.
struct Frame {
    int32_t objectId;
    size_t total;
    size_t done = 0;
    const ClassMeta* meta = nullptr;  // class frames
    uint8_t itemPrimitive = 0;        // primitive array frames (raw items)
    bool rawItems = false;
    size_t pendingNulls = 0;  // from ObjectNullMultiple
};

// Reads one stream and is then spent: the cursor, the tables and the stack are not reset, so a
// second reading needs a new Parser. Class objects point into metas_, and frames find their
// objects again by id.
class Parser {
  public:
    // `knownMemberTypes`: a ClassWithMembers record of GlobalData with exactly its two
    // members is read with their types from the class itself (Int32[] and a bare Int32),
    // as .NET writes it when types are written only where needed.
    Parser(std::span<const uint8_t> bytes, bool knownMemberTypes)
        : r_(bytes), knownMemberTypes_(knownMemberTypes) {}

    // True once a ClassWithMembers record of GlobalData with its two members was seen.
    bool SawUntypedGlobalData() const { return sawUntypedGlobalData_; }

    GlobalDataCodec::Record Run() {
        if (r_.Byte() != SerializedStreamHeader)
            throw Refused("stream does not start with a header");
        rootId_ = r_.Int();
        r_.Int();  // header id
        int32_t major = r_.Int(), minor = r_.Int();
        if (major != 1 || minor != 0) throw Refused("unsupported format version");

        bool ended = false;
        while (!ended) {
            // While an object is open, the next bytes belong to it, so top-level records are
            // looked at only with an empty stack. An end record in the middle of an object thus
            // reaches ReadObjectRecord and is refused as unexpected.
            if (!stack_.empty()) {
                FillTop();
                continue;
            }
            uint8_t type = r_.Byte();
            if (type == MessageEnd) {
                ended = true;
            } else if (type == BinaryLibrary) {
                ReadLibrary();
            } else {
                ReadObjectRecord(type, nullptr);
            }
        }
        // Bytes after the end record are not looked at.
        return Resolve();
    }

  private:
    // Classes, strings and arrays share one id space, so a string cannot reuse the id of an array.
    // Library ids are kept apart in libraries_ and may equal an object's id.
    void Define(int32_t id, Obj obj) {
        if (id == 0) throw Refused("object id 0");
        if (!objects_.emplace(id, std::move(obj)).second)
            throw Refused("duplicate object id " + std::to_string(id));
    }

    void ReadLibrary() {
        int32_t id = r_.Int();
        r_.String();
        if (!libraries_.insert(id).second)
            throw Refused("duplicate library id " + std::to_string(id));
    }

    // A library has to be declared before the class that names it, because this check is made at
    // once and not left to Resolve.
    void CheckLibrary(int32_t id) {
        if (!libraries_.count(id))
            throw Refused("class refers to unknown library " + std::to_string(id));
    }

    ClassMeta ReadClassInfo(bool typed) {
        ClassMeta m;
        m.typed = typed;
        m.name = r_.String();
        int32_t count = r_.Int();
        // Every member takes at least one byte, so the count cannot exceed what is left.
        if (count < 0 || static_cast<size_t>(count) > r_.remaining())
            throw Refused("member count out of range");
        for (int32_t i = 0; i < count; ++i)
            m.memberNames.push_back(r_.String());
        if (typed) {
            // The type codes of all members come first and their extra details follow in a second
            // run, hence two loops. For the record Write produces, the bytes are 07 00 and then 08
            // 08: array and primitive, then Int32 for both.
            for (int32_t i = 0; i < count; ++i) {
                uint8_t bt = r_.Byte();
                if (bt > BtPrimitiveArray)
                    throw Refused("unknown member type " + std::to_string(bt));
                m.types.push_back({bt, 0});
            }
            for (auto& t : m.types) {
                if (t.binType == BtPrimitive || t.binType == BtPrimitiveArray) {
                    t.primitive = r_.Byte();
                    if (t.primitive == 17 || PrimitiveSize(t.primitive) < 0 || t.primitive == 4)
                        throw Refused("bad primitive member type");
                } else if (t.binType == BtSystemClass) {
                    r_.String();
                } else if (t.binType == BtClass) {
                    r_.String();
                    CheckLibrary(r_.Int());
                }
            }
        }
        return m;
    }

    // Reads an object-defining record (the type byte already read). `into` is the value
    // slot when the object sits inline in a member.
    void ReadObjectRecord(uint8_t type, Value* into) {
        switch (type) {
            case ClassWithMembersAndTypes:
            case SystemClassWithMembersAndTypes:
            case ClassWithMembers:
            case SystemClassWithMembers: {
                int32_t id = r_.Int();
                bool typed =
                    type == ClassWithMembersAndTypes || type == SystemClassWithMembersAndTypes;
                ClassMeta meta = ReadClassInfo(typed);
                // The class's own library id follows the member types, so it can be read only
                // after ReadClassInfo. The System variants carry none.
                if (type == ClassWithMembersAndTypes || type == ClassWithMembers)
                    CheckLibrary(r_.Int());
                // The flag is set in both readings, but the types are filled in only when asked
                // for. This must come before `meta` is moved into metas_.
                if (type == ClassWithMembers && IsGlobalDataShape(meta)) {
                    sawUntypedGlobalData_ = true;
                    if (knownMemberTypes_) GiveGlobalDataTypes(meta);
                }
                // Metadata is filed under the id of the object that introduced it, which later
                // ClassWithId records quote. Map nodes do not move, so the pointer passed to
                // StartClass stays good as more classes arrive.
                auto [it, fresh] = metas_.emplace(id, std::move(meta));
                if (!fresh) throw Refused("duplicate object id " + std::to_string(id));
                StartClass(id, &it->second, into);
                return;
            }
            case ClassWithId: {
                int32_t id = r_.Int();
                int32_t metaId = r_.Int();
                auto it = metas_.find(metaId);
                if (it == metas_.end())
                    throw Refused("class refers to unknown metadata " + std::to_string(metaId));
                StartClass(id, &it->second, into);
                return;
            }
            case BinaryObjectString: {
                int32_t id = r_.Int();
                r_.String();
                Define(id, OtherObj{});
                if (into) *into = RefTo{id};
                return;
            }
            case ArraySinglePrimitive: {
                int32_t id = r_.Int();
                int32_t len = r_.Int();
                uint8_t prim = r_.Byte();
                StartPrimitiveArray(id, len, prim, into);
                return;
            }
            case ArraySingleObject:
            case ArraySingleString: {
                int32_t id = r_.Int();
                int32_t len = r_.Int();
                StartRecordArray(id, len, into);
                return;
            }
            case BinaryArray: {
                int32_t id = r_.Int();
                uint8_t kind = r_.Byte();
                if (kind > 5) throw Refused("unknown array kind " + std::to_string(kind));
                int32_t rank = r_.Int();
                if (rank != 1) throw Refused("only one-dimensional arrays are supported");
                int32_t len = r_.Int();
                // The lower bound must be consumed although it is not used, or the item type would
                // be read from the wrong place.
                if (kind >= 3) r_.Int();  // lower bound
                uint8_t bt = r_.Byte();
                if (bt > BtPrimitiveArray) throw Refused("unknown array item type");
                if (bt == BtPrimitive) {
                    uint8_t prim = r_.Byte();
                    StartPrimitiveArray(id, len, prim, into);
                } else {
                    // As with class members, some item types carry extra details before the items.
                    // They are read past, and a class item's library is still checked.
                    if (bt == BtPrimitiveArray) r_.Byte();
                    if (bt == BtSystemClass) r_.String();
                    if (bt == BtClass) {
                        r_.String();
                        CheckLibrary(r_.Int());
                    }
                    StartRecordArray(id, len, into);
                }
                return;
            }
            default:
                throw Refused("unexpected record type " + std::to_string(type));
        }
    }

    static bool IsLevelState(const std::string& n) {
        return n == "LevelState" || n == "<LevelState>k__BackingField";
    }
    static bool IsExchangeNum(const std::string& n) {
        return n == "ExchangeNum" || n == "<ExchangeNum>k__BackingField";
    }
    // Takes the two members in either order, under their plain names or the names .NET gives to
    // the backing fields of auto-properties. Any further member rules the shape out, because its
    // type would be unknown.
    static bool IsGlobalDataShape(const ClassMeta& m) {
        if (m.name != kClassName || m.memberNames.size() != 2) return false;
        const auto& n = m.memberNames;
        return (IsLevelState(n[0]) && IsExchangeNum(n[1])) ||
               (IsExchangeNum(n[0]) && IsLevelState(n[1]));
    }
    // Only the BtPrimitive entry changes how FillTop reads: ExchangeNum becomes four bare bytes.
    // LevelState, as BtPrimitiveArray, is still read as a record, usually a reference.
    static void GiveGlobalDataTypes(ClassMeta& m) {
        m.typed = true;
        m.types.clear();
        for (const std::string& n : m.memberNames)
            m.types.push_back(IsLevelState(n) ? MemberType{BtPrimitiveArray, kInt32}
                                              : MemberType{BtPrimitive, kInt32});
    }

    void Push(Frame f) {
        if (stack_.size() >= kMaxDepth) throw Refused("objects nested too deeply");
        stack_.push_back(f);
    }

    // The object is defined before its members are read, so a member may refer back to it and
    // FillTop can find it by id. A class without members is already complete and gets no frame.
    void StartClass(int32_t id, const ClassMeta* meta, Value* into) {
        Define(id, ClassObj{meta, {}});
        if (into) *into = RefTo{id};
        if (!meta->memberNames.empty()) Push({id, meta->memberNames.size(), 0, meta, 0, false, 0});
    }

    void StartPrimitiveArray(int32_t id, int32_t len, uint8_t prim, Value* into) {
        if (len < 0) throw Refused("negative array length");
        int size = PrimitiveSize(prim);
        if (size < 0 || prim == 17) throw Refused("array of nulls");
        // Tested before anything is reserved, so a false length cannot claim memory: 40 Int32
        // items need 160 bytes still unread. Variable-length items count as one byte each, the
        // least they can take.
        size_t minBytes = static_cast<size_t>(len) * static_cast<size_t>(size > 0 ? size : 1);
        if (minBytes > r_.remaining()) throw Refused("stream truncated");
        if (prim == kInt32) {
            IntArray a;
            a.items.reserve(static_cast<size_t>(len));  // bounded by the bytes present
            for (int32_t i = 0; i < len; ++i)
                a.items.push_back(r_.Int());
            Define(id, std::move(a));
        } else {
            // Items of other kinds are decoded just to move past them. The id is still defined, so
            // that references to the array hold.
            for (int32_t i = 0; i < len; ++i)
                ReadPrimitive(r_, prim);
            Define(id, OtherObj{});
        }
        if (into) *into = RefTo{id};
    }

    // Items here are full records, read one at a time by FillTop through a frame without metadata.
    // Their values are dropped, but objects found among them are defined as usual.
    void StartRecordArray(int32_t id, int32_t len, Value* into) {
        if (len < 0) throw Refused("negative array length");
        Define(id, OtherObj{});
        if (into) *into = RefTo{id};
        if (len > 0) Push({id, static_cast<size_t>(len), 0, nullptr, 0, false, 0});
    }

    // Reads the next value of the object on top of the stack.
    void FillTop() {
        // Push may move the stack's storage and leave `f` dangling, so do not use it after a call
        // to ReadObjectRecord.
        Frame& f = stack_.back();
        if (f.done == f.total) {
            stack_.pop_back();
            return;
        }
        if (f.pendingNulls > 0) {
            size_t n = std::min(f.pendingNulls, f.total - f.done);
            f.done += n;
            f.pendingNulls -= n;
            if (f.pendingNulls > 0) throw Refused("null run longer than the array");
            return;
        }
        size_t index = f.done++;
        Value* slot = nullptr;
        if (f.meta) {
            // One value is appended for each member begun, which keeps `values` in step with
            // memberNames; Resolve pairs the two by index.
            slot = &std::get<ClassObj>(objects_.at(f.objectId)).values.emplace_back(Null{});
            // A typed primitive member has no record byte in front, just its raw value. Everything
            // else falls through to the record switch.
            if (f.meta->typed && f.meta->types[index].binType == BtPrimitive) {
                *slot = ReadPrimitive(r_, f.meta->types[index].primitive);
                return;
            }
        }
        Value scratch;
        Value* target = slot ? slot : &scratch;
        uint8_t type = r_.Byte();
        switch (type) {
            case MemberReference: {
                int32_t id = r_.Int();
                *target = RefTo{id};
                // The target may come later in the stream, as it does in what Write produces, so
                // the id is noted here and checked in Resolve.
                refs_.push_back(id);
                return;
            }
            case ObjectNull:
                *target = Null{};
                return;
            case ObjectNullMultiple256:
            case ObjectNullMultiple: {
                if (f.meta) throw Refused("null run inside a class");
                int32_t n = type == ObjectNullMultiple256 ? r_.Byte() : r_.Int();
                if (n < 1) throw Refused("bad null run");
                // The first null was counted by done++ above, so a run of 5 leaves 4 pending; the
                // next call adds those and `done` has moved by 5.
                stack_.back().pendingNulls = static_cast<size_t>(n) - 1;
                return;
            }
            case MemberPrimitiveTyped: {
                uint8_t prim = r_.Byte();
                if (prim == 17 || prim == 4) throw Refused("bad primitive type");
                *target = ReadPrimitive(r_, prim);
                if (prim != kInt32) *target = std::monostate{};
                return;
            }
            case BinaryLibrary: {
                // A library may come right before the inline object that needs it.
                ReadLibrary();
                // The library was not the member's value, so the count and the slot added above
                // are taken back. The next call then reads the same member again.
                --stack_.back().done;
                if (slot) std::get<ClassObj>(objects_.at(stack_.back().objectId)).values.pop_back();
                return;
            }
            default:
                // An inline object; `target` stays valid: objects_ is a map, and the slot
                // vector of this class grows only after this call, when its frame is on top.
                ReadObjectRecord(type, target);
                return;
        }
    }

    // Turns a member's value into the object it names. Null, numbers and other primitives are
    // refused under the member's name. The reference returned points into objects_.
    const Obj& Deref(const Value& v, const char* member) {
        const RefTo* ref = std::get_if<RefTo>(&v);
        if (!ref) throw Refused(std::string(member) + " is not an object");
        auto it = objects_.find(ref->id);
        if (it == objects_.end()) throw Refused("dangling reference " + std::to_string(ref->id));
        return it->second;
    }

    GlobalDataCodec::Record Resolve() {
        // Covers references met anywhere, including in arrays whose items were dropped, so one
        // dangling id refuses the whole stream.
        for (int32_t id : refs_)
            if (!objects_.count(id)) throw Refused("dangling reference " + std::to_string(id));
        auto root = objects_.find(rootId_);
        if (root == objects_.end()) throw Refused("root object missing");
        const ClassObj* cls = std::get_if<ClassObj>(&root->second);
        if (!cls || cls->meta->name != kClassName) throw Refused("root is not a GlobalData record");

        const Value* levels = nullptr;
        const Value* exchange = nullptr;
        // Every value is present: a class whose members ran short was refused as truncated.
        for (size_t i = 0; i < cls->values.size(); ++i) {
            const std::string& n = cls->meta->memberNames[i];
            if (IsLevelState(n)) levels = &cls->values[i];
            if (IsExchangeNum(n)) exchange = &cls->values[i];
        }
        if (!levels) throw Refused("member LevelState missing");
        if (!exchange) throw Refused("member ExchangeNum missing");

        GlobalDataCodec::Record rec;
        if (std::holds_alternative<Null>(*levels)) throw Refused("LevelState is null");
        const IntArray* arr = std::get_if<IntArray>(&Deref(*levels, "LevelState"));
        if (!arr) throw Refused("LevelState is not an Int32 array");
        // The 40 in the message is plain text and must be changed together with kLevelCount.
        if (arr->items.size() != GlobalDataCodec::kLevelCount)
            throw Refused("LevelState has " + std::to_string(arr->items.size()) +
                          " entries, expected 40");
        rec.levelState = arr->items;
        // An int64_t is stored only for Int32 primitives, so a number of another width is refused
        // here and the cast back loses nothing.
        const int64_t* ex = std::get_if<int64_t>(exchange);
        if (!ex) throw Refused("ExchangeNum is not an Int32");
        rec.exchangeNum = static_cast<int32_t>(*ex);
        return rec;
    }

    Reader r_;
    int32_t rootId_ = 0;
    std::map<int32_t, Obj> objects_;
    std::map<int32_t, ClassMeta> metas_;
    std::vector<int32_t> refs_;
    std::vector<Frame> stack_;
    std::set<int32_t> libraries_;
    bool knownMemberTypes_;
    bool sawUntypedGlobalData_ = false;
};

}  // namespace

// With 40 levels the result is 324 bytes: 164 of fixed content and 4 for each level. It writes as
// many levels as it is given, while Read accepts exactly kLevelCount, so the caller must pass a
// full record.
std::vector<uint8_t> GlobalDataCodec::Write(const Record& record) {
    std::vector<uint8_t> out;
    out.reserve(324);
    // Header: root object 1, header id -1, version 1.0.
    PutByte(out, SerializedStreamHeader);
    PutInt(out, 1);
    PutInt(out, -1);
    PutInt(out, 1);
    PutInt(out, 0);
    PutByte(out, BinaryLibrary);
    PutInt(out, 2);
    PutString(out, kLibraryName);
    PutByte(out, ClassWithMembersAndTypes);
    // Three ids tie the records together: 1 is the root named in the header, 2 the library and 3
    // the level array. Each has to match wherever it is repeated.
    PutInt(out, 1);
    PutString(out, kClassName);
    PutInt(out, 2);
    PutString(out, "LevelState");
    PutString(out, "ExchangeNum");
    // This order is fixed: both type codes, then both primitive kinds, then the class's library
    // id.
    PutByte(out, BtPrimitiveArray);
    PutByte(out, BtPrimitive);
    PutByte(out, kInt32);
    PutByte(out, kInt32);
    PutInt(out, 2);
    // Member values: the array by reference (a reader drops an inline array), then the int.
    PutByte(out, MemberReference);
    PutInt(out, 3);
    PutInt(out, record.exchangeNum);
    PutByte(out, ArraySinglePrimitive);
    PutInt(out, 3);
    PutInt(out, static_cast<int32_t>(record.levelState.size()));
    PutByte(out, kInt32);
    for (int32_t v : record.levelState)
        PutInt(out, v);
    PutByte(out, MessageEnd);
    return out;
}

namespace {

// One reading of the stream; `sawUntyped` reports whether the other reading could apply.
GlobalDataCodec::ReadResult ReadOnce(std::span<const uint8_t> bytes, bool knownMemberTypes,
                                     bool* sawUntyped) {
    GlobalDataCodec::ReadResult res;
    // Declared outside the try so that its flag can still be asked for after a throw.
    Parser p(bytes, knownMemberTypes);
    try {
        res.record = p.Run();
        res.ok = true;
    } catch (const Refused& e) {
        res.error = e.what();
    } catch (const std::exception& e) {
        res.error = std::string("unreadable: ") + e.what();
    }
    if (sawUntyped) *sawUntyped = p.SawUntypedGlobalData();
    return res;
}

}  // namespace

GlobalDataCodec::ReadResult GlobalDataCodec::Read(std::span<const uint8_t> bytes) {
    if (bytes.size() > kMaxBytes) {
        ReadResult res;
        res.error = "too large (" + std::to_string(bytes.size()) + " bytes; the limit is " +
                    std::to_string(kMaxBytes) + ")";
        return res;
    }
    // A GlobalData class record without member types holds its values either as typed
    // records or bare, as the class declares them; the two readings cannot both fit one
    // stream, so the second is tried only when the first fails.
    bool sawUntyped = false;
    // Take a bare ExchangeNum of 0: the first pass reads its first zero byte as a record type and
    // refuses it, while the second takes all four bytes as the number. If both fail, the caller
    // sees the second pass's error.
    ReadResult res = ReadOnce(bytes, false, &sawUntyped);
    if (res.ok || !sawUntyped) return res;
    return ReadOnce(bytes, true, nullptr);
}

}  // namespace rm
