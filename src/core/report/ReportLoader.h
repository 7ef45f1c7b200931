#pragma once

#include "core/report/Report.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Reads a layout from JSON, one object per line, in the shape of a layout table:
//
// {
//   "name": "repElenco",
//   "unit": "px",                       // or "mm"; "px" is 1/96 inch (default)
//   "document": {"title": "...", "subject": "...", "author": "...", "creator": "...",
//                "compress": false},
//   "preview": ["print", "zoom", "fullScreen", "close"],
//   "pages": [{
//     "name": "Page1", "paper": [210, 297], "orientation": "landscape", "margins": 10,
//     "objects": [
//       {"name": "shpBox", "kind": "rectangle", "rect": [10, 10, 200, 40], "fill": "AliceBlue"},
//       {"name": "txtNum", "kind": "text", "rect": [12, 12, 190, 20], "font": "Arial 16 bold",
//        "align": "right vcentre", "text": "Ricevuta n."}
//     ],
//     "bands": [
//       {"name": "MasterData", "kind": "masterData", "height": 105.83, "objects": [
//         {"name": "txtRighe", "kind": "text", "rect": [11.34, 0, 1031.8, 102], "font": "Courier New 8"}
//       ]}
//     ]
//   }]
// }
//
// Page streams are written uncompressed unless "compress" is true.
//
// Band kinds: title, masterData, footer (after the data) and pageFooter (at
// the foot of every sheet). Footer texts may hold [DATE], [TIME], [PAGE]
// (the sheet's number) and [PAGES] (how many sheets the document has).
//
// Object kinds: text (font "<family> <points> [bold] [italic]", colour, fill,
// align "left|centre|right top|vcentre|bottom", wrap, text or lines), picture
// (image: a file or resource path, centred), rectangle (fill), line (width or
// height 0). Colours are SVG names or #RRGGBB. Every name is unique in the
// layout; anything unknown or out of place is an error naming where it is.
namespace ReportLoader {

std::optional<Report> load(const QByteArray &json, QString *error);
std::optional<Report> loadFile(const QString &path, QString *error);

} // namespace ReportLoader
