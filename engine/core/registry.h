// The component registry: every component class that scene files may name registers once,
// under its own class name, with the fields a level designer may set.
//
// A field is a name, a kind and a way to reach the member in an instance. Defaults are not
// repeated here: a component's defaults are its member initialisers, and the scene loader
// overlays only the keys a file gives. Fields that are private to a component (looked up
// at activation, hidden from the designer) are simply not registered.
//
//   registry.add<pickupbox>("pickupbox")
//       .field("Button3", &pickupbox::Button3)
//       .field("item", &pickupbox::item);
//
// Registration is explicit: each folder has one registerXxx(ComponentRegistry&) function,
// called at start-up by the application and by tests.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Object;
class Scene;

enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Color, ObjectRef, ComponentRef, List };

const char* toString(FieldKind k);

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Bool;
    /// For lists: the kind of the elements.
    FieldKind element = FieldKind::Bool;
    /// For component references (or lists of them): the referenced C++ type.
    std::type_index refType = std::type_index(typeid(void));
    /// Address of the member in an instance of the registered class.
    std::function<void*(Component&)> address;
    /// For component references: assigns `target` if it is of the referenced type.
    std::function<bool(void* member, Component* target)> assignComponent;
    /// For lists: resizes the vector at `member` to n elements and returns the address of element i.
    std::function<void(void* member, std::size_t n)> resize;
    std::function<void*(void* member, std::size_t i)> elementAddress;
    std::function<std::size_t(void* member)> size;
    /// Bytes of one value (the member, or one list element): enum fields may be narrower than int.
    std::size_t valueSize = 0;
};

/// The argument of an operation called by name (a button's click, a slider's change).
enum class ArgKind { None, Int, Float, String };
struct MethodArg {
    int i = 0;
    float f = 0.0f;
    std::string s;
};
struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const MethodArg&)> call;
};

struct ComponentType {
    std::string name;
    std::type_index cppType = std::type_index(typeid(void));
    std::function<std::unique_ptr<Component>()> create;
    std::uint32_t hooks = 0;
    std::vector<FieldInfo> fields;
    /// Operations that interface elements may call by name.
    std::vector<MethodInfo> methods;
    /// One line for the schema and the documentation (optional).
    std::string summary;

    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const;
    /// Creates an instance and attaches it to `object`.
    Component& addTo(Object& object) const;
};

namespace detail {
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Element = T; };

template <class F>
constexpr FieldKind scalarKind() {
    if constexpr (std::is_same_v<F, bool>) return FieldKind::Bool;
    else if constexpr (std::is_same_v<F, int> || std::is_enum_v<F>) return FieldKind::Int;
    else if constexpr (std::is_same_v<F, float>) return FieldKind::Float;
    else if constexpr (std::is_same_v<F, std::string>) return FieldKind::String;
    else if constexpr (std::is_same_v<F, glm::vec2>) return FieldKind::Vec2;
    else if constexpr (std::is_same_v<F, glm::vec3>) return FieldKind::Vec3;
    else if constexpr (std::is_same_v<F, Color32>) return FieldKind::Color;
    else if constexpr (std::is_same_v<F, Ref<Object>>) return FieldKind::ObjectRef;
    else if constexpr (IsRef<F>::value) return FieldKind::ComponentRef;
    else static_assert(sizeof(F) == 0, "unsupported field type");
}

template <class F>
void fillRef(FieldInfo& info) {
    if constexpr (IsRef<F>::value && !std::is_same_v<F, Ref<Object>>) {
        using Target = typename IsRef<F>::Target;
        static_assert(std::is_base_of_v<Component, Target>, "Ref fields name objects or components");
        info.refType = std::type_index(typeid(Target));
        info.assignComponent = [](void* member, Component* target) {
            auto* t = dynamic_cast<Target*>(target);
            if (target && !t) return false;
            static_cast<F*>(member)->reset(t);
            return true;
        };
    }
}
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(&type) {}

    /// Registers the member `m` (of T or of a base of T) under `name`.
    template <class F, class Owner>
    TypeBuilder& field(std::string name, F Owner::*m) {
        static_assert(std::is_base_of_v<Owner, T>);
        FieldInfo info;
        info.name = std::move(name);
        info.address = [m](Component& c) -> void* { return &(static_cast<T&>(c).*m); };
        if constexpr (detail::IsVector<F>::value) {
            using E = typename detail::IsVector<F>::Element;
            info.kind = FieldKind::List;
            info.element = detail::scalarKind<E>();
            detail::fillRef<E>(info);
            info.resize = [](void* v, std::size_t n) { static_cast<F*>(v)->resize(n); };
            info.elementAddress = [](void* v, std::size_t i) -> void* { return &(*static_cast<F*>(v))[i]; };
            info.size = [](void* v) { return static_cast<F*>(v)->size(); };
            info.valueSize = sizeof(E);
        } else {
            info.kind = detail::scalarKind<F>();
            info.valueSize = sizeof(F);
            detail::fillRef<F>(info);
        }
        type_->fields.push_back(std::move(info));
        return *this;
    }

    /// Registers an operation that buttons and sliders may call by name.
    template <class Owner>
    TypeBuilder& method(std::string name, void (Owner::*fn)()) {
        return addMethod(std::move(name), ArgKind::None, [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); });
    }
    template <class Owner>
    TypeBuilder& method(std::string name, void (Owner::*fn)(int)) {
        return addMethod(std::move(name), ArgKind::Int, [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(a.i); });
    }
    template <class Owner>
    TypeBuilder& method(std::string name, void (Owner::*fn)(float)) {
        return addMethod(std::move(name), ArgKind::Float, [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(a.f); });
    }
    template <class Owner>
    TypeBuilder& method(std::string name, void (Owner::*fn)(const std::string&)) {
        return addMethod(std::move(name), ArgKind::String, [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(a.s); });
    }

    TypeBuilder& summary(std::string s) {
        type_->summary = std::move(s);
        return *this;
    }

private:
    TypeBuilder& addMethod(std::string name, ArgKind kind, std::function<void(Component&, const MethodArg&)> f) {
        type_->methods.push_back({std::move(name), kind, std::move(f)});
        return *this;
    }
    ComponentType* type_;
};

class ComponentRegistry {
public:
    /// Registers class T under `name`. A second registration of a name is a programming error.
    template <class T>
    TypeBuilder<T> add(std::string name) {
        auto type = std::make_unique<ComponentType>();
        type->name = std::move(name);
        type->cppType = std::type_index(typeid(T));
        type->create = [] { return std::unique_ptr<Component>(new T()); };
        type->hooks = computeHooks<T>();
        ComponentType& ref = insert(std::move(type));
        return TypeBuilder<T>(ref);
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index cppType) const;
    template <class T>
    const ComponentType* find() const { return find(std::type_index(typeid(T))); }
    /// Every registered type, in registration order.
    const std::vector<std::unique_ptr<ComponentType>>& types() const { return types_; }
    /// Registered names closest to `name` (for "did you mean" suggestions).
    std::string closest(std::string_view name) const;

    /// Adds a call the runtime makes for every scene it is about to start: after the scene
    /// was built, before any of its components activates. For game rules that say what a
    /// newly built scene begins with (a level's puzzle starts afresh).
    void onSceneStart(std::function<void(Scene&)> call) { sceneStart_.push_back(std::move(call)); }
    /// Runs the scene-start calls in the order they were added.
    void sceneStarting(Scene& scene) const {
        for (auto& call : sceneStart_) call(scene);
    }

private:
    ComponentType& insert(std::unique_ptr<ComponentType> type);
    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::string, ComponentType*> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
    std::vector<std::function<void(Scene&)>> sceneStart_;
};

/// Edit distance, for suggestions.
int editDistance(std::string_view a, std::string_view b);
/// Longest name (of a class, field, key or object) that gets a "did you mean" suggestion.
constexpr std::size_t kMaxNameLength = 256;

/// The candidate closest to `name` within a small distance, or "" (always "" for names
/// longer than kMaxNameLength).
std::string closestName(std::string_view name, const std::vector<std::string>& candidates);

}  // namespace engine
