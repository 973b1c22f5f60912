/*
 * Keeps meshes and materials in two process-wide lists where an item's index is its id.
 * Registering a known name overwrites that entry in place, so ids already held by scene objects
 * lead to the newest data. Entries are not removed, and name lookups scan from the start.
 */
#include "platform/render/model/Mesh.h"

namespace eng {
namespace {
template <typename T>
struct Registry {
    // Get returns pointers into this vector, so a Register that adds an item may reallocate it and
    // leave them dangling.
    std::vector<T> items;
    int32_t Register(T item) {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].name == item.name) {
                uint32_t v = 0;
                // Read before the move below overwrites it: version 3 becomes 4 even if the new
                // mesh carries 0. Material has no version and skips this.
                if constexpr (requires { item.version; }) v = items[i].version + 1;
                items[i] = std::move(item);
                if constexpr (requires { items[i].version; }) items[i].version = v;
                return int32_t(i);
            }
        items.push_back(std::move(item));
        return int32_t(items.size() - 1);
    }
    int32_t Find(std::string_view name) const {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].name == name) return int32_t(i);
        return -1;
    }
    // An id of -1, as Find gives for an unknown name, yields null.
    T* Get(int32_t id) { return id >= 0 && size_t(id) < items.size() ? &items[size_t(id)] : nullptr; }
};
Registry<Mesh>& Meshes() {
    static Registry<Mesh> r;
    return r;
}
Registry<Material>& Materials() {
    static Registry<Material> r;
    return r;
}
}  // namespace

std::string LodMeshName(std::string_view base, int level) { return std::string(base) + "@lod" + std::to_string(level); }

MeshId MeshLibrary::Register(Mesh mesh) { return Meshes().Register(std::move(mesh)); }
MeshId MeshLibrary::Find(std::string_view name) { return Meshes().Find(name); }
const Mesh* MeshLibrary::Get(MeshId id) { return Meshes().Get(id); }
Mesh* MeshLibrary::GetMutable(MeshId id) { return Meshes().Get(id); }
size_t MeshLibrary::Count() { return Meshes().items.size(); }

MaterialId MaterialLibrary::Register(Material m) { return Materials().Register(std::move(m)); }
MaterialId MaterialLibrary::Find(std::string_view name) { return Materials().Find(name); }
const Material* MaterialLibrary::Get(MaterialId id) { return Materials().Get(id); }
Material* MaterialLibrary::GetMutable(MaterialId id) { return Materials().Get(id); }
size_t MaterialLibrary::Count() { return Materials().items.size(); }

}  // namespace eng
