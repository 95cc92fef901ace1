#pragma once

#include "Session/ClinicChoice.h"

// Posted by the order filter menu with the chosen ScreeningModel (as BaseInfoPtr) as the object.
inline constexpr auto k_Notyfication_Screening = "k_Notyfication_Screening";

// Written by the orders home: the current clinic's id, for the preview and share links.
inline constexpr auto K_PreView_ClincID = "K_PreView_ClincID";
