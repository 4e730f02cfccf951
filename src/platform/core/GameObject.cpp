/*
 * Keeps the nodes of the scene tree consistent while they are created, activated, moved, searched
 * and destroyed. Creation, activation changes and reparenting end in RefreshActivation, which
 * walks the subtree, wakes components that have not been awoken yet and refreshes their live
 * state. Until the scene is activated, or while the engine is constructing, that walk only moves
 * the tree version, so Awake waits for a later refresh. Tag searches are answered from a cache
 * keyed on that version, component lookups from a per-object cache dropped when the component list
 * changes.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <array>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace engine {

// The Transform goes straight into the list rather than through AttachComponent, so it is not
// awoken here. It is the first entry, and transform_ stays valid because the list owns it on the
// heap.
GameObject::GameObject(Token, std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
    if (Engine* e = Engine::TryCurrent()) e->NoteConstructed(*this);
}

GameObject::~GameObject() {
    // Moves the version, so a kept tag answer that holds a pointer to this object is not handed
    // out again.
    TaggedChanged();
    // Children first, then components in reverse order of addition.
    children_.clear();
    Engine* e = Engine::TryCurrent();
    // Taking components from the back leaves the Transform, added first, until last, so the
    // destructors of the others can still reach it.
    while (!components_.empty()) {
        if (e) e->ForgetComponent(*components_.back());
        // Before: the dying component's own destructor must not find it remembered; after:
        // nor may what a lookup made during that destructor remembered outlive it.
        ComponentsChanged();
        components_.pop_back();
        ComponentsChanged();
    }
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    if (parent) return parent->gameObject().CreateChild(std::move(name));
    GameObject& go = Engine::Current().targetScene().CreateGameObject(std::move(name));
    go.RefreshActivation();
    return go;
}

GameObject& GameObject::CreateChild(std::string name) {
    children_.push_back(std::make_unique<GameObject>(Token{}, std::move(name), scene_));
    GameObject& child = *children_.back();
    child.parent_ = this;
    child.transform_->parent_ = transform_;
    child.transform_->MarkDirty();
    child.RefreshActivation();
    return child;
}

// Costs one step per ancestor. The destroyed mark is read on this object alone, not on its
// ancestors.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->activeSelf_) return false;
    return !destroyed_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActivation();
}

// The owner is set only now, after the component's constructor has run, so code that needs the
// game object belongs in Awake. The lookup cache is cleared before Awake so that lookups made
// there find the new component.
void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    ComponentsChanged();
    if (activeInHierarchy() && scene_ && scene_->activated_ && !Engine::Current().constructing()) {
        // Set before the call, so a refresh triggered from inside Awake does not wake the
        // component a second time.
        c.awoken_ = true;
        Engine::Current().Guarded(c, "Awake", [&] { c.Awake(); });
        c.RefreshLive();
    }
}

void GameObject::RefreshActivation() {
    Engine* e = Engine::TryCurrent();
    // The walk below reaches every tagged object under this one; without it, any may have changed.
    if (!scene_ || !scene_->activated_ || !e || e->constructing()) {
        TreeChanged();
        return;
    }
    TaggedChanged();
    const bool active = activeInHierarchy();
    // Snapshots: callbacks may add components or children meanwhile.
    std::vector<Component*> comps;
    for (auto& c : components_) comps.push_back(c.get());
    // The list holds plain pointers, so callbacks must not free a component of this object before
    // the loop ends. One already marked destroyed is not awoken but still gets its live state
    // refreshed.
    for (Component* c : comps) {
        if (active && !c->awoken_ && !c->destroyed_) {
            c->awoken_ = true;
            e->Guarded(*c, "Awake", [&] { c->Awake(); });
        }
        c->RefreshLive();
    }
    // Handles, because a callback in one child may destroy a sibling; that one then reads as null
    // and is skipped.
    std::vector<Handle<GameObject>> kids;
    for (auto& child : children_) kids.emplace_back(child.get());
    for (auto& k : kids)
        if (GameObject* child = k.get()) child->RefreshActivation();
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

// Hands ownership to the caller, who must store the result or the object dies with it. parent_
// still names the old parent afterwards. The version moves whatever this object's tag is, since
// tagged objects may sit below it.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    TreeChanged();
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    return owned;
}

void GameObject::SetParentObject(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Moving an object under its own descendant would make the subtree own itself and cut it off
    // from the scene.
    for (GameObject* g = newParent; g; g = g->parent_)
        if (g == this) {
            Log::Error("Cannot make '" + name_ + "' a child of its own descendant '" + newParent->name_ + "'");
            return;
        }
    // Read before detaching, while the old parent chain still defines the world pose.
    const Vector3 worldPos = transform_->position();
    const Quaternion worldRot = transform_->rotation();
    const Vector3 worldScale = transform_->lossyScale();
    auto owned = DetachFromOwner();
    if (!owned) return;
    // The watched transforms below move with it: the counts that keep move walks going down
    // to them follow it from the old ancestors to the new ones.
    const auto watched = static_cast<int>(transform_->watchedInTree_);
    if (watched && parent_) parent_->transform_->CountWatched(-watched);
    if (newParent) {
        newParent->children_.push_back(std::move(owned));
        if (newParent->scene_ != scene_) SetSceneRecursive(newParent->scene_);
    } else {
        scene_->roots_.push_back(std::move(owned));
    }
    parent_ = newParent;
    transform_->parent_ = newParent ? newParent->transform_ : nullptr;
    if (watched && newParent) newParent->transform_->CountWatched(watched);
    // Re-expresses the saved world pose relative to the new parent: a world scale of 6 under a
    // parent scale of 2 becomes a local 3. An axis where the parent's scale is 0 gets 0 instead of
    // a division by zero. Without the flag the local values stay and the world pose follows the
    // new parent.
    if (worldPositionStays) {
        Transform* p = transform_->parent();
        const Vector3 ps = p ? p->lossyScale() : Vector3(1.f);
        transform_->localRotation_ = p ? glm::normalize(glm::inverse(p->rotation()) * worldRot) : worldRot;
        transform_->localPosition_ = p ? p->InverseTransformPoint(worldPos) : worldPos;
        transform_->localScale_ = Vector3(ps.x != 0 ? worldScale.x / ps.x : 0.f, ps.y != 0 ? worldScale.y / ps.y : 0.f,
                                          ps.z != 0 ? worldScale.z / ps.z : 0.f);
    }
    transform_->MarkDirty();
    RefreshActivation();
}

int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    const int from = siblingIndex();
    if (from < 0) return;
    auto owned = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    // The index counts positions after this object was taken out: in A B C D, moving A to 2 gives
    // B C A D. Too large an index means last, a negative one first.
    const int to = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + to, std::move(owned));
}

void GameObject::ForEachInTree(const std::function<void(GameObject&)>& visit) {
    std::vector<Handle<GameObject>> stack{Handle<GameObject>(this)};
    while (!stack.empty()) {
        Handle<GameObject> h = stack.back();
        stack.pop_back();
        GameObject* g = h.get();
        if (!g) continue;
        visit(*g);
        // Pushed in reverse so that the first child is popped first. The children are read after
        // the visit, so those it adds to this object are walked too.
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.emplace_back(it->get());
    }
}

void GameObject::ForEachObject(const std::function<void(GameObject&)>& visit) {
    Engine* e = Engine::TryCurrent();
    if (!e) return;
    for (Scene* scene : {&e->activeScene(), &e->persistentScene()}) {
        std::vector<Handle<GameObject>> roots;
        for (auto& r : scene->roots_) roots.emplace_back(r.get());
        for (auto& r : roots)
            if (GameObject* g = r.get()) g->ForEachInTree(visit);
    }
}

// The walk does not stop at a match; the null check keeps the first one, with the active scene
// searched before the persistent one.
GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& g) {
        if (!found && g.name_ == name && g.activeInHierarchy()) found = &g;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& g) {
        if (!found && g.tag_ == tag && g.activeInHierarchy()) found = &g;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    // The radar and the HUD ask every frame; the answer only changes with the tree.
    struct Answer {
        const Engine* engine = nullptr;
        std::uint64_t version = 0;
        std::string tag;
        std::vector<GameObject*> found;
    };
    // Shared by all callers without a lock, so calls must come from one thread.
    static std::array<Answer, 8> answers;
    static std::size_t next = 0;
    const Engine* engine = Engine::TryCurrent();
    // Untagged objects do not move the version, so such an answer is never kept.
    const bool keep = engine && tag != kUntagged;
    if (keep)
        for (const Answer& a : answers)
            if (a.engine == engine && a.version == treeVersion_ && a.tag == tag) return a.found;
    std::vector<GameObject*> out;
    ForEachObject([&](GameObject& g) {
        if (g.tag_ == tag && g.activeInHierarchy()) out.push_back(&g);
    });
    if (!keep) return out;
    // Slots are reused in turn, so the ninth kept answer overwrites the first. Stale answers need
    // no clearing, as their version no longer matches.
    Answer& slot = answers[next++ % answers.size()];
    slot = {engine, treeVersion_, std::string(tag), out};
    return out;
}

}  // namespace engine
