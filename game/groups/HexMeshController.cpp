/*
 * Six edge slots each hold a building renderer and its current look, in two arrays that must
 * change together. Awake fills empty renderer slots from the tile's children; SetLook then gives a
 * renderer one of the registry's materials and records the choice. The Move methods shift both
 * arrays by one edge, and AddMeshToPos puts a new building into a slot.
 */
#include "game/groups/HexMeshController.h"

#include <string>

#include "game/board/HexCell.h"
#include "game/groups/HexNodeGroupsManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/model/MeshRenderer.h"
#include "platform/services/Log.h"

void HexMeshController::Awake() {
    CollectParts();
    Registry();
}

void HexMeshController::OnDestroy() {
    eng::GameObject* p = gameObject()->parent();
    HexCell* cell = p ? p->GetComponent<HexCell>() : nullptr;
    // Cleared only if the cell still points here: a tile that has already taken this one's place
    // must keep its entry.
    if (cell && cell->hexMeshController == this) cell->hexMeshController = nullptr;
}

HexNodeGroupsManager* HexMeshController::Registry() {
    if (!hexNodeGroupsManager) hexNodeGroupsManager = HexNodeGroupsManager::Instance();
    return hexNodeGroupsManager;
}

void HexMeshController::CollectParts() {
    eng::GameObject* go = gameObject();
    eng::GameObject* visual = go->childCount() > 0 ? go->GetChild(0) : nullptr;
    for (int e = 0; e < 6; ++e) {
        if (!renderers[size_t(e)] && visual)
            if (eng::GameObject* edge = visual->Find("Edge" + std::to_string(e)))
                renderers[size_t(e)] = edge->GetComponent<eng::MeshRenderer>();
        // Child 0 is the visual, so edge 5 takes child 6 and stays empty if the tile has fewer
        // than seven children.
        if (!nodes_edge_transforms[size_t(e)] && go->childCount() > size_t(e + 1))
            nodes_edge_transforms[size_t(e)] = &go->GetChild(size_t(e + 1))->transform();
    }
}

void HexMeshController::SetLook(int32_t _posInHex, Look _look) {
    if (_posInHex < 0 || _posInHex > 5) return;
    eng::MeshRenderer* r = renderers[size_t(_posInHex)];
    // An edge without a renderer leaves before looks_ is written, so no tint is recorded for it.
    if (!r) return;
    HexNodeGroupsManager* reg = Registry();
    if (reg) {
        switch (_look) {
            case Look::normal: r->material = reg->material_building_normal; break;
            case Look::highlight: r->material = reg->material_building_highlight; break;
            case Look::grey: r->material = reg->material_building_grey; break;
        }
    }
    looks_[size_t(_posInHex)] = _look;
}

void HexMeshController::SetRendererMaterial_Highlight(int32_t _posInHex) { SetLook(_posInHex, Look::highlight); }
void HexMeshController::SetRendererMaterial_Grey(int32_t _posInHex) { SetLook(_posInHex, Look::grey); }
void HexMeshController::SetRendererMaterial_Normal(int32_t _posInHex) { SetLook(_posInHex, Look::normal); }

bool HexMeshController::AnyTinted() const {
    for (Look l : looks_)
        if (l != Look::normal) return true;
    return false;
}

void HexMeshController::MoveForwardRenderers() {
    eng::MeshRenderer* last = renderers[5];
    Look lastLook = looks_[5];
    // Runs from the top down so that each entry is read before it is overwritten: A B C D E F
    // becomes F A B C D E. Only the table moves, not the objects.
    for (int k = 5; k > 0; --k) {
        renderers[size_t(k)] = renderers[size_t(k - 1)];
        looks_[size_t(k)] = looks_[size_t(k - 1)];
    }
    renderers[0] = last;
    looks_[0] = lastLook;
}

void HexMeshController::MoveBackwardRenderers() {
    eng::MeshRenderer* first = renderers[0];
    Look firstLook = looks_[0];
    // The exact reverse, from the bottom up: A B C D E F becomes B C D E F A, so one call undoes
    // one MoveForwardRenderers.
    for (int k = 0; k < 5; ++k) {
        renderers[size_t(k)] = renderers[size_t(k + 1)];
        looks_[size_t(k)] = looks_[size_t(k + 1)];
    }
    renderers[5] = first;
    looks_[5] = firstLook;
}

void HexMeshController::AddMeshToPos(const eng::Template& _object, int32_t _pos) {
    eng::GameObject* go = gameObject();
    if (go->childCount() == 0) {
        eng::Log::Warning("HexMeshController.AddMeshToPos: the tile has no visual to attach to");
        return;
    }
    eng::GameObject* visual = go->GetChild(0);
    eng::GameObject* copy = go->scene()->Instantiate(_object, nullptr, "AttachedNode");
    copy->transform().SetPosition(transform().position());
    copy->transform().SetRotation(eng::Quat::Identity());
    copy->SetParent(visual, true);
    // The angle is 60 degrees times the edge number, so edge 3 gets 180. Positions without a case
    // keep the pose they already have.
    switch (_pos) {
        case 2:
            copy->transform().localPosition = {-4.69f, 0.66f, 0.62f};
            copy->transform().SetLocalEulerAngles({0.0f, 120.0f, 0.0f});
            break;
        case 3:
            copy->transform().localPosition = {-1.77f, 0.66f, 4.27f};
            copy->transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
            break;
        case 4:
            copy->transform().localPosition = {2.84f, 0.66f, 3.79f};
            copy->transform().SetLocalEulerAngles({0.0f, 240.0f, 0.0f});
            break;
        default: break;
    }
    if (_pos < 0 || _pos > 5) return;
    // Null when the copy's first child is missing or has no renderer; SetLook then skips this
    // edge. The slot's former renderer only leaves the table, its object is not destroyed here.
    eng::MeshRenderer* r = copy->childCount() > 0 ? copy->GetChild(0)->GetComponent<eng::MeshRenderer>() : nullptr;
    renderers[size_t(_pos)] = r;
    looks_[size_t(_pos)] = Look::normal;
}
