#pragma once

// The session's stored keys, as the app has always named them. Passwords (`psw`, `TYPwd` and the
// records' messaging passwords) are keychain entries; everything else lives in the user defaults.
namespace SessionKeys {

inline constexpr auto userToken = "userToken";
inline constexpr auto userTokenTime = "userTokenTime";
inline constexpr auto personType = "personType";
inline constexpr auto name = "name";
inline constexpr auto psw = "psw";
inline constexpr auto isTY = "isTY";
inline constexpr auto TYName = "TYName";
inline constexpr auto TYPwd = "TYPwd";
inline constexpr auto doctorId = "doctorId";
inline constexpr auto doctorInfo = "doctorInfo";
inline constexpr auto managerId = "managerId";
inline constexpr auto managerInfo = "managerInfo";
inline constexpr auto clinic_ID = "clinic_ID";
inline constexpr auto k_isManager_role = "k_isManager_role";
inline constexpr auto loginEM = "loginEM";

inline constexpr auto doctor = "doctor";
inline constexpr auto manager = "manager";

} // namespace SessionKeys
