// Recorded pictures: a metafile DC keeps every drawing call made on it, with
// copies of its arguments, and PlayMetaFile makes the same calls on another DC.

#include "platform/gdi/dcimpl.h"

#include <unordered_map>

namespace platform::gdi {
namespace {

using Records = std::vector<MetaRecord>;

// A function-local static is built on the first call, so the table works whatever order static
// initialisers run in.
std::unordered_map<std::uintptr_t, std::shared_ptr<const Records>>& metafiles() {
    static std::unordered_map<std::uintptr_t, std::shared_ptr<const Records>> t;
    return t;
}

std::shared_ptr<const Records> findMetafile(HMETAFILE mf) {
    auto it = metafiles().find(idOf(mf));
    return it == metafiles().end() ? nullptr : it->second;
}

HMETAFILE addMetafile(std::shared_ptr<const Records> r) {
    std::uintptr_t id = nextHandleId();
    metafiles()[id] = std::move(r);
    return toHandle<HMETAFILE>(id);
}

} // namespace

// Returns -1 for an unknown handle, which keeps it apart from an empty picture with 0 records.
int metafileRecordCount(HMETAFILE mf) {
    auto r = findMetafile(mf);
    return r ? static_cast<int>(r->size()) : -1;
}

} // namespace platform::gdi

using namespace platform::gdi;

HDC CreateMetaFile(const char* fileName) {
    if (fileName)
        return nullptr; // only pictures in memory
    auto dc = std::make_unique<Dc>();
    dc->kind = Dc::Kind::Metafile;
    dc->caps.technology = DT_METAFILE;
    dc->rec = std::make_unique<MetaRecorder>();
    // The casts are unchecked, so each index must be one for which makeStockObject builds that
    // type.
    dc->a.pen = std::static_pointer_cast<PenObj>(stockObject(BLACK_PEN));
    dc->a.brush = std::static_pointer_cast<BrushObj>(stockObject(WHITE_BRUSH));
    dc->a.font = std::static_pointer_cast<FontObj>(stockObject(SYSTEM_FONT));
    dc->a.palette = defaultPalette();
    return toHandle<HDC>(addDc(std::move(dc)));
}

HMETAFILE CloseMetaFile(HDC hdc) {
    Dc* dc = findDc(hdc);
    if (!dc || dc->kind != Dc::Kind::Metafile || !dc->rec)
        return nullptr;
    // Take the records before removeDc, since dc points at the DC which that call removes.
    auto records = std::make_shared<Records>(std::move(dc->rec->records));
    removeDc(hdc);
    return addMetafile(std::move(records));
}

BOOL PlayMetaFile(HDC hdc, HMETAFILE mf) {
    // This shared pointer keeps the list alive even if its handle is deleted during playback.
    auto records = findMetafile(mf);
    if (!records || !findDc(hdc))
        return FALSE;
    int level = SaveDC(hdc);
    std::vector<HGDIOBJ> made;
    for (const MetaRecord& r : *records)
        r(hdc, made);
    // Restore before deleting: the records may leave objects from made selected, and RestoreDC
    // puts the earlier ones back first.
    RestoreDC(hdc, level);
    for (HGDIOBJ o : made)
        DeleteObject(o);
    return TRUE;
}

HMETAFILE CopyMetaFile(HMETAFILE mf, const char* fileName) {
    auto records = findMetafile(mf);
    if (!records || fileName)
        return nullptr;
    // The new id shares the same list. The list is const, and deleting one handle leaves the other
    // working.
    return addMetafile(records);
}

BOOL DeleteMetaFile(HMETAFILE mf) {
    return metafiles().erase(idOf(mf)) > 0 ? TRUE : FALSE;
}
