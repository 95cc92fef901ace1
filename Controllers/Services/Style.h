#pragma once

#include "Controllers/Base/AppStyle.h"

#include <QColor>

// The colours and texts the services screens share.
namespace ServicesStyle {

inline const QColor kLineGrey { 210, 210, 210 };
inline const QColor kPriceOrange { 221, 98, 45 };
inline const QColor kTitleColor { 27, 27, 27 };
inline const QColor kDescriptionColor { 112, 112, 112 };

// The server's row that stands for adding a custom service, and the text shown under it (also under
// the catalogue screen's own "自定义" row).
inline constexpr auto kAddCustomName = "添加新的自定义服务";
inline constexpr auto kCustomDescription = "在此处可以定制个性化的健康服务。";

} // namespace ServicesStyle
