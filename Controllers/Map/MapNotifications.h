#pragma once

// Posted after a record's address was saved (object: the saved record).
inline constexpr auto kChangedClinicInfo = "changedClinicInfo";
inline constexpr auto kChangedDocService = "changedDocService";
// Posted by the pin editor after it saved a record's coordinates (object: its copy of the record).
inline constexpr auto k_Notyfication_saveClinic_location = "k_Notyfication_saveClinic_location";
inline constexpr auto k_Notyfication_saveDocSev_location = "k_Notyfication_saveDocSev_location";
