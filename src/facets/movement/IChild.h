#pragma once
// The link from an entity up to its parent in the tree of things in space:
// a star holds its planets, a planet the ships, modules and asteroids at
// it, a ship its squads. The questions almost every subsystem asks (which
// star, planet or orbit body an entity is at) walk up this link. Only
// IParent changes it, so the two sides always agree.

#include "archive/Archivable.h"
#include "facets/FacetState.h"

#include <cstdint>

namespace Tarv {

class Archive;
class Entity;

class IChild : public ArchivedFacetState<IChild> {
public:
    enum class Kind : int32_t { Star = 0, Planet = 1, OrbitBody = 2 };
    // How an entity leaves play: it died and stays for its death, or it is
    // taken out of the galaxy.
    enum class Removal : int32_t { Died = 0, Removed = 1 };

    explicit IChild(Entity& owner) : owner_(owner) {}
    IChild(const IChild&) = delete;
    IChild& operator=(const IChild&) = delete;
    virtual ~IChild() = default;

    Entity* GetParent() const { return parent_; }
    // The owner itself when includeSelf is set and it is of the kind, else
    // the nearest ancestor of the kind; null when the walk ends first.
    Entity* FindAncestor(Kind kind, bool includeSelf) const;
    Entity* GetStar() const { return FindAncestor(Kind::Star, true); }
    Entity* GetPlanet() const { return FindAncestor(Kind::Planet, true); }
    Entity* GetOrbitBody() const { return FindAncestor(Kind::OrbitBody, true); }
    // Where the entity counts for gameplay: a ship in hyperspace at the
    // body it jumps to, anything else at its orbit body.
    Entity* GetCurrentOrbitBody() const;

    // Called last as the entity leaves play: a dead entity is filed anew by
    // its parent (among the dead children or nowhere), a removed one leaves
    // it.
    void OnRemovedFromGalaxy(Removal removal);

    // After a load of damaged state: a link to a parent that does not hold
    // the entity is dropped, unless the entity is dead (a dead child whose
    // death is not shown is held by no list).
    void DropLinkNotHeld();

    // The parent as a reference nested under "parent"; it is resolved when
    // the whole saved game has been read.
private:
    friend class IParent;
    friend ArchivedFacetState<IChild>;

    // The parent as a nested reference; a checksum adds its id.
    template <class Fields>
    void ArchiveState(Fields& fields);

    Entity& owner_;
    Entity* parent_ = nullptr;
};

bool IsEntityOfKind(const Entity& entity, IChild::Kind kind);
// Null for a null entity or one without a child facet.
Entity* GetEntityStar(const Entity* entity);
Entity* GetEntityOrbitBody(const Entity* entity);
// The orbit body the entity is at (itself for one), else, between orbit
// bodies, the one it travels to; null as above or when it has neither.
Entity* GetOrbitBodyOrDestination(const Entity* entity);

} // namespace Tarv
