#pragma once
// What the entity model asks of the loaded definitions: a name's position in
// the manifest and the prototype a name stands for. The entity system
// answers it and is published through it, so definition names and the
// definition parts that derive lists from prototypes reach the loaded
// definitions without depending on the system that loads them.

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;
class EntityDef;
class EntityDefName;
class EntityDefNameDynamicVector;

class EntityDefCallback {
public:
    // The first entry whose definition is named so, ignoring case; -1 when
    // none.
    virtual int32_t FindDefIndex(std::u16string_view text) const = 0;
    // The prototype of a definition, owned by the answerer, taking the player
    // index as its owner; null for an unset or unknown name.
    virtual Entity* GetPrototypeEntity(EntityDefName& name, int32_t playerIndex) = 0;
    // The definition of a name; null as for the prototype.
    virtual EntityDef* FindDefinition(EntityDefName& name) = 0;
    // The research subjects that artifacts give, in manifest order.
    virtual const EntityDefNameDynamicVector& ArtifactResearchSubjects() const = 0;
    // The races a game may be set up with, in the order the setup screens
    // offer them.
    virtual const EntityDefNameDynamicVector& PlayableRaces() const = 0;

protected:
    ~EntityDefCallback() = default;
};

// The published answerer, or null.
EntityDefCallback* GetEntityDefCallback();
void SetEntityDefCallback(EntityDefCallback* callback);

} // namespace Tarv
