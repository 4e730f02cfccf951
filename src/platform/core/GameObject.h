#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/TypeKey.h"

namespace engine {

class Component;
class Transform;
class Scene;

// A node of the scene tree: a name, a tag, an active flag, children and components.
// The object owns its children and its components; its scene owns the root objects.
class GameObject final : public Object {
public:
    // Makes an object in the scene being built, or else the active scene.
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
    GameObject& CreateChild(std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void name(std::string value) { name_ = std::move(value); }
    const std::string& tag() const { return tag_; }
    void tag(std::string value) {
        tag_ = std::move(value);
        TreeChanged();
    }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void layer(int value) { layer_ = value; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // fn(T&) for each component of type T, in order, without building a list (the per-frame
    // walks). The components are taken before the first call, as GetComponents takes them.
    template <class T, class Fn>
    void ForEachComponent(Fn&& fn) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Active objects of every loaded scene, the persistent one included.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    // Depth-first, parents before children, over a snapshot (the tree may change meanwhile).
    void ForEachInTree(const std::function<void(GameObject&)>& visit);

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    struct Token {};

public:
    GameObject(Token, std::string name, Scene* scene);

private:
    void AttachComponent(std::unique_ptr<Component> component);
    void SetParentObject(GameObject* parent, bool worldPositionStays);
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    // Brings every component of the subtree in line with the activation state.
    void RefreshActivation();
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<GameObject> DetachFromOwner();
    static void ForEachObject(const std::function<void(GameObject&)>& visit);
    // Moves whenever a tagged object is made, destroyed or (de)activated, or an object is
    // moved in the tree or re-tagged: searches by tag are answered from a list kept until
    // it moves. Untagged objects come and go all the time (effects, labels) and are in no
    // such answer.
    static void TreeChanged() { ++treeVersion_; }
    void TaggedChanged() const {
        if (tag_ != kUntagged) TreeChanged();
    }
    static constexpr const char* kUntagged = "Untagged";
    static inline std::uint64_t treeVersion_ = 0;

    // Component lookups by type are remembered until the component list changes (one is
    // added, marked destroyed or removed): the UI, the HUD and the trucks ask the same
    // objects for the same types every frame, and a cast per component per ask adds up.
    template <class T>
    struct Found {
        void* const* first;
        std::size_t count;
        T* operator[](std::size_t i) const { return static_cast<T*>(first[i]); }
    };
    template <class T>
    Found<T> Lookup() const;
    void ComponentsChanged() const {
        lookups_.clear();
        found_.clear();
    }
    struct TypeLookup {
        const void* type;
        std::uint32_t begin, count;
    };
    mutable std::vector<TypeLookup> lookups_;
    mutable std::vector<void*> found_;

    std::string name_;
    std::string tag_ = kUntagged;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// A template ("prefab"): fills a fresh root object with children and components.
using Prefab = std::function<void(GameObject& root)>;

}  // namespace engine

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace engine {

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AttachComponent(std::move(component));
    return ref;
}

template <class T>
GameObject::Found<T> GameObject::Lookup() const {
    static_assert(!std::is_const_v<T>, "look components up by their plain type");
    const void* key = TypeKey<T>();
    for (const TypeLookup& l : lookups_)
        if (l.type == key) return {found_.data() + l.begin, l.count};
    const auto begin = static_cast<std::uint32_t>(found_.size());
    for (auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = dynamic_cast<T*>(c.get())) found_.push_back(t);
    lookups_.push_back({key, begin, static_cast<std::uint32_t>(found_.size()) - begin});
    return {found_.data() + begin, found_.size() - begin};
}

template <class T>
T* GameObject::GetComponent() const {
    const Found<T> f = Lookup<T>();
    return f.count ? f[0] : nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    const Found<T> f = Lookup<T>();
    std::vector<T*> out;
    out.reserve(f.count);
    for (std::size_t i = 0; i < f.count; ++i) out.push_back(f[i]);
    return out;
}

template <class T, class Fn>
void GameObject::ForEachComponent(Fn&& fn) const {
    const Found<T> f = Lookup<T>();
    if (f.count == 0) return;
    if (f.count == 1) {
        T* only = f[0];
        fn(*only);
        return;
    }
    for (T* t : GetComponents<T>()) fn(*t);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (auto& child : children_)
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    ForEachObject([&](GameObject& g) {
        if (!found && (includeInactive || g.activeInHierarchy())) found = g.GetComponent<T>();
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    ForEachObject([&](GameObject& g) {
        if (includeInactive || g.activeInHierarchy())
            for (T* t : g.GetComponents<T>()) out.push_back(t);
    });
    return out;
}

}  // namespace engine
