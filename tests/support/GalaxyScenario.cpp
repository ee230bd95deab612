#include "support/GalaxyScenario.h"

#include "archive/FileArchiveSystem.h"
#include "entity/model/Entity.h"
#include "entity/types/Planet.h"
#include "facets/IPlayerOwned.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/IPlanetConnection.h"
#include "facets/presentation/IChangeMesh.h"
#include "foundation/Core.h"
#include "galaxy/GalaxySection.h"

#include <gtest/gtest.h>

namespace Tarv::TestKit {

namespace {

// The jump angle of the scenarios: 30 degrees.
constexpr float kJumpAngle = 0.5235988f;

} // namespace

std::string GalaxyScenario::DefaultDataFolder()
{
    return std::string(TEST_DATA_DIR) + "/galaxy";
}

GalaxyScenario::GalaxyScenario(const std::string& dataFolder, int32_t seed)
    : dataRoot_(dataFolder), checksumFrequency_(kSettingCalculateCheckSumTickFrequency, kChecksumPeriod),
      checksumDetail_(kSettingCalculateCheckSumDetail, static_cast<int32_t>(SyncState::kFullGalaxy)),
      savedJumpAngle_(GetGameplayConstants().jumpAngle.radians)
{
    GetGameplayConstants().jumpAngle.radians = kJumpAngle;
    definitions_.LoadAll();
    SetEntitySystem(&definitions_);
    GetCore().SynchronisedRandom().Seed(seed);
    MakeGalaxy();
}

GalaxyScenario::~GalaxyScenario()
{
    galaxy_.reset();
    SetEntitySystem(nullptr);
    GetGameplayConstants().jumpAngle.radians = savedJumpAngle_;
}

void GalaxyScenario::MakeGalaxy()
{
    galaxy_.reset();
    galaxy_ = std::make_unique<Galaxy>(pool_);
    galaxy_->SetPlayerTable(players_.get());
    if (players_)
        players_->JoinGalaxy(galaxy_.get());
}

FakePlayerSystem& GalaxyScenario::Players(int32_t count, int32_t localPlayer)
{
    if (!players_) {
        players_ = std::make_unique<FakePlayerSystem>(count, localPlayer);
        players_->JoinGalaxy(galaxy_.get());
        galaxy_->SetPlayerTable(players_.get());
    }
    return *players_;
}

Entity* GalaxyScenario::Create(std::u16string_view definitionName)
{
    EntityDefName name(definitionName);
    Entity* entity = galaxy_->CreateEntity(name);
    EXPECT_NE(entity, nullptr) << Narrow(definitionName);
    return entity;
}

Entity* GalaxyScenario::PlaceStar(std::u16string_view definitionName, const GalaxyPosition& position)
{
    Entity* star = Create(definitionName);
    if (star)
        star->GetISpatialModification()->GetModifiableBasis().position = position;
    return star;
}

Entity* GalaxyScenario::PlaceAt(std::u16string_view definitionName, Entity& orbitBody, const Vector3& offset)
{
    Entity* entity = Create(definitionName);
    if (!entity)
        return nullptr;
    if (ISpatialModification* spatial = entity->GetISpatialModification())
        spatial->GetModifiableBasis().position = orbitBody.GetISpatial()->GetBasis().position.Offset(offset);
    orbitBody.GetIParent()->AddChild(entity);
    return entity;
}

Entity* GalaxyScenario::SpawnDebris(Entity& source, Entity& orbitBody, std::u16string_view meshName)
{
    return galaxy_->Debris().SpawnDebrisPieceAt(source, meshName, orbitBody);
}

Entity* GalaxyScenario::PlacePlanet(std::u16string_view definitionName, Entity& star, const Vector3& offset)
{
    Entity* planet = PlaceAt(definitionName, star, offset);
    // The galaxy's build applies it through the mesh facet once that is
    // built.
    if (auto* built = dynamic_cast<Planet*>(planet))
        built->ApplyMesh();
    return planet;
}

Entity* GalaxyScenario::PlaceShip(std::u16string_view definitionName, Entity& orbitBody, const Vector3& offset,
                                  int32_t owner)
{
    Entity* ship = Create(definitionName);
    if (!ship)
        return nullptr;
    // Owned before it arrives, so that the players' records file it.
    if (IPlayerOwned* owned = ship->GetIPlayerOwned())
        owned->SetPlayerIndex(owner, false);
    ship->GetISpatialModification()->GetModifiableBasis().position =
        orbitBody.GetISpatial()->GetBasis().position.Offset(offset);
    orbitBody.GetIParent()->AddChild(ship);
    for (IChangeMesh<10>* meshes : {ship->GetCapitalShipChangeMesh(), ship->GetFrigateChangeMesh()}) {
        if (meshes)
            meshes->UpdateMesh();
    }
    return ship;
}

Entity* GalaxyScenario::Connect(Entity& a, Entity& b, PlanetConnectionType type)
{
    Entity* connection = Create(u"PlanetConnection");
    if (!connection)
        return nullptr;
    IPlanetConnection& link = *connection->GetIPlanetConnection();
    link.endPointA = &a;
    link.endPointB = &b;
    link.type = type;
    link.length = Vector3Length(
        b.GetISpatial()->GetBasis().position.GetOffsetTo(a.GetISpatial()->GetBasis().position));
    a.GetIOrbitBody()->AddConnection(connection);
    b.GetIOrbitBody()->AddConnection(connection);
    return connection;
}

void GalaxyScenario::Flush()
{
    galaxy_->FlushPendingAdds();
    galaxy_->FlushPendingRemovals();
}

void GalaxyScenario::RunTicks(int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        if (actions)
            actions(*this, clock_.tick);
        galaxy_->Update();
        if (sync_.UpdateCachedCheckSum(*galaxy_, false))
            trace_.push_back({clock_.tick, sync_.cachedCheckSum});
        clock_.EndTick();
    }
}

std::string GalaxyScenario::Save(bool binary)
{
    const std::string path = scratch_.File("game.save");
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForWrite(Wide(path), true, binary);
    if (!archive) {
        ADD_FAILURE() << "cannot write " << path;
        return {};
    }
    archive->WriteInt(u"gameTick", clock_.tick);
    archive->WriteDouble(u"gameSeconds", clock_.seconds);
    WriteGalaxySection(*archive, *galaxy_);
    archive->WriteObject(u"randomStream", GetCore().SynchronisedRandom());
    archive->WriteInt(u"checkSum", galaxy_->ComputeChecksum(true));
    EXPECT_TRUE(files.Close(archive));
    // The players' lists are part of a saved game too.
    if (players_)
        players_->Remember();
    return ReadFileBytes(path);
}

bool GalaxyScenario::Load(const std::string& bytes)
{
    const std::string path = scratch_.File("loaded.save");
    WriteFileBytes(path, bytes);
    MakeGalaxy();
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForRead(Wide(path), true);
    if (!archive)
        return false;
    archive->ReadInt(u"gameTick", clock_.tick);
    archive->ReadDouble(u"gameSeconds", clock_.seconds);
    ReadGalaxySection(*archive, *galaxy_);
    if (players_)
        players_->Relink(*galaxy_);
    archive->ReadObject(u"randomStream", GetCore().SynchronisedRandom());
    int32_t saved = -1;
    archive->ReadInt(u"checkSum", saved);
    files.Close(archive);
    return saved == galaxy_->ComputeChecksum(true);
}

std::vector<int32_t> IdsOf(const EntityList& list)
{
    std::vector<int32_t> ids;
    for (const Entity* entity : list)
        ids.push_back(entity ? entity->id : -1);
    return ids;
}

} // namespace Tarv::TestKit
