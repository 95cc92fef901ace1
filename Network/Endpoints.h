/*
 * Gives each service path a compile-time constant, so a caller names a call such as
 * endpoint::clinic::edit and a mistyped name fails to compile instead of reaching the service.
 * Each constant is a non-owning view of a string literal, which lives as long as the program, so
 * it can be copied freely and used even in static initialisers. The constants hold no host:
 * BaseRequest::resolve joins a path to a base address, and a view converts to the QString that
 * resolve, execute and getExecute take. The literals must stay within Latin-1, since the view
 * reads one byte as one character.
 */
#pragma once

#include <QString>

// Every path the app calls on the service's two hosts, declared once and named after its folders (the
// leading "api" left out, a C++ keyword given a trailing underscore). A path ending in "/" is a prefix: the
// id of what it shows follows it.
namespace endpoint {

using namespace Qt::StringLiterals;

// The closing slash belongs to the constant, so the id is appended directly: id 42 gives
// /api/inviteqrcode/42. A caller that adds its own slash would put an empty segment before the id.
inline constexpr QLatin1StringView inviteqrcodePrefix = "/api/inviteqrcode/"_L1;
// A complete path although it stands between two prefixes, so nothing is appended to it. The name
// shows how a hyphen is carried over: it is dropped and the next letter raised, qr-login becoming
// qrLogin.
inline constexpr QLatin1StringView qrLogin = "/api/qr-login"_L1;
inline constexpr QLatin1StringView qrcodePrefix = "/api/qrcode/"_L1;

namespace account {
inline constexpr QLatin1StringView bindBankcard = "/api/account/bind-bankcard"_L1;
inline constexpr QLatin1StringView listBankcard = "/api/account/list-bankcard"_L1;
inline constexpr QLatin1StringView mention = "/api/account/mention"_L1;
} // namespace account

namespace article {
inline constexpr QLatin1StringView list = "/api/article/list"_L1;
inline constexpr QLatin1StringView typeList = "/api/article/type-list"_L1;
} // namespace article

namespace attention::doctor {
// The nested namespace mirrors two folders, /attention/doctor; `attention` has no constants of its
// own, so the full qualifier is needed to reach this list.
inline constexpr QLatin1StringView list = "/api/attention/doctor/list"_L1;
} // namespace attention::doctor

namespace bank {
// Many namespaces here declare a `list`, and the qualifier is what tells them apart. Importing two
// of them with using-directives, say bank and channel, makes a bare `list` ambiguous, so callers
// should keep the namespace in the name.
inline constexpr QLatin1StringView list = "/api/bank/list"_L1;
} // namespace bank

namespace channel {
inline constexpr QLatin1StringView list = "/api/channel/list"_L1;
} // namespace channel

namespace clientrequest {
inline constexpr QLatin1StringView notice = "/api/clientrequest/notice"_L1;
} // namespace clientrequest

namespace clinic {
inline constexpr QLatin1StringView adminList = "/api/clinic/admin-list"_L1;
inline constexpr QLatin1StringView create = "/api/clinic/create"_L1;
// This text is also the start of /api/clinic/edit-project and /api/clinic/edit-type, so code that
// recognises a call by its path must compare the whole path; a startsWith test would take all
// three for the same call. ClinicEditRequest builds the parameters for this one.
inline constexpr QLatin1StringView edit = "/api/clinic/edit"_L1;
inline constexpr QLatin1StringView editProject = "/api/clinic/edit-project"_L1;
inline constexpr QLatin1StringView editType = "/api/clinic/edit-type"_L1;
inline constexpr QLatin1StringView info = "/api/clinic/info"_L1;
inline constexpr QLatin1StringView qualification = "/api/clinic/qualification"_L1;
inline constexpr QLatin1StringView setPwd = "/api/clinic/set-pwd"_L1;
inline constexpr QLatin1StringView typeList = "/api/clinic/type-list"_L1;
inline constexpr QLatin1StringView verfityCode = "/api/clinic/verfity-code"_L1;
inline constexpr QLatin1StringView verify = "/api/clinic/verify"_L1;
} // namespace clinic

namespace clinic::doctor {
// This is a different namespace from endpoint::doctor. Code placed inside endpoint::clinic finds
// this nested one first when it writes `doctor::`, and must write endpoint::doctor to reach the
// /api/doctor paths.
inline constexpr QLatin1StringView deleteInvite = "/api/clinic/doctor/delete-invite"_L1;
inline constexpr QLatin1StringView invite = "/api/clinic/doctor/invite"_L1;
inline constexpr QLatin1StringView list = "/api/clinic/doctor/list"_L1;
inline constexpr QLatin1StringView repeatInvite = "/api/clinic/doctor/repeat-invite"_L1;
} // namespace clinic::doctor

namespace clinic::service {
inline constexpr QLatin1StringView create = "/api/clinic/service/create"_L1;
// The underscore exists in the C++ name alone; the text sent still ends in "delete", just as the
// paths under friend_ keep the folder "friend".
inline constexpr QLatin1StringView delete_ = "/api/clinic/service/delete"_L1;
inline constexpr QLatin1StringView edit = "/api/clinic/service/edit"_L1;
inline constexpr QLatin1StringView list = "/api/clinic/service/list"_L1;
} // namespace clinic::service

namespace cooperative {
inline constexpr QLatin1StringView list = "/api/cooperative/list"_L1;
} // namespace cooperative

namespace dividend {
inline constexpr QLatin1StringView delete_ = "/api/dividend/delete"_L1;
inline constexpr QLatin1StringView edit = "/api/dividend/edit"_L1;
inline constexpr QLatin1StringView invite = "/api/dividend/invite"_L1;
inline constexpr QLatin1StringView list = "/api/dividend/list"_L1;
inline constexpr QLatin1StringView percentage = "/api/dividend/percentage"_L1;
} // namespace dividend

namespace doctor {
inline constexpr QLatin1StringView create = "/api/doctor/create"_L1;
// DoctorEditRequest builds the parameters for this path. They differ from those of clinic::edit,
// yet both constants have the same type, so the compiler will not notice a path paired with the
// other's list.
inline constexpr QLatin1StringView edit = "/api/doctor/edit"_L1;
inline constexpr QLatin1StringView info = "/api/doctor/info"_L1;
inline constexpr QLatin1StringView infoForId = "/api/doctor/info-for-id"_L1;
inline constexpr QLatin1StringView invites = "/api/doctor/invites"_L1;
inline constexpr QLatin1StringView join = "/api/doctor/join"_L1;
inline constexpr QLatin1StringView onlineStatus = "/api/doctor/online-status"_L1;
inline constexpr QLatin1StringView reject = "/api/doctor/reject"_L1;
inline constexpr QLatin1StringView setPrice = "/api/doctor/set-price"_L1;
inline constexpr QLatin1StringView setPwd = "/api/doctor/set-pwd"_L1;
inline constexpr QLatin1StringView step = "/api/doctor/step"_L1;
inline constexpr QLatin1StringView steplus = "/api/doctor/steplus"_L1;
inline constexpr QLatin1StringView verfityCode = "/api/doctor/verfity-code"_L1;
} // namespace doctor

namespace doctor::service {
// The names create, delete_, edit and list also exist in clinic::service with the same type, so
// choosing the wrong owner compiles and shows up only in the request that is sent. `dividends`
// exists on the doctor's side alone.
inline constexpr QLatin1StringView create = "/api/doctor/service/create"_L1;
inline constexpr QLatin1StringView delete_ = "/api/doctor/service/delete"_L1;
inline constexpr QLatin1StringView dividends = "/api/doctor/service/dividends"_L1;
inline constexpr QLatin1StringView edit = "/api/doctor/service/edit"_L1;
inline constexpr QLatin1StringView list = "/api/doctor/service/list"_L1;
} // namespace doctor::service

namespace fast {
// The last segment is carried over whole even where it repeats its folder, hence fast::fastList
// and not fast::list.
inline constexpr QLatin1StringView fastList = "/api/fast/fast-list"_L1;
inline constexpr QLatin1StringView pushOn = "/api/fast/push-on"_L1;
inline constexpr QLatin1StringView sureOrder = "/api/fast/sure-order"_L1;
} // namespace fast

namespace friend_ {
inline constexpr QLatin1StringView add = "/api/friend/add"_L1;
inline constexpr QLatin1StringView agree = "/api/friend/agree"_L1;
inline constexpr QLatin1StringView easemob = "/api/friend/easemob"_L1;
inline constexpr QLatin1StringView invite = "/api/friend/invite"_L1;
inline constexpr QLatin1StringView match = "/api/friend/match"_L1;
inline constexpr QLatin1StringView pendInvite = "/api/friend/pend-invite"_L1;
inline constexpr QLatin1StringView qrcodeAdd = "/api/friend/qrcode-add"_L1;
inline constexpr QLatin1StringView search = "/api/friend/search"_L1;
} // namespace friend_

namespace gift {
inline constexpr QLatin1StringView create = "/api/gift/create"_L1;
inline constexpr QLatin1StringView details = "/api/gift/details"_L1;
inline constexpr QLatin1StringView list = "/api/gift/list"_L1;
} // namespace gift

namespace graphic {
inline constexpr QLatin1StringView start = "/api/graphic/start"_L1;
} // namespace graphic

namespace help {
// These paths start at /help, with no leading "api" to leave out of the name. BaseRequest::resolve
// takes the base address as an argument, so a path that lives on another host than the API has to
// be resolved against that host's address.
inline constexpr QLatin1StringView addDoctor = "/help/add-doctor"_L1;
inline constexpr QLatin1StringView addFriend = "/help/add-friend"_L1;
inline constexpr QLatin1StringView attentionUser = "/help/attention-user"_L1;
inline constexpr QLatin1StringView brokerAgreement = "/help/broker-agreement"_L1;
inline constexpr QLatin1StringView clinicStatement = "/help/clinic-statement"_L1;
inline constexpr QLatin1StringView doctorAgreement = "/help/doctor-agreement"_L1;
inline constexpr QLatin1StringView doctorStatement = "/help/doctor-statement"_L1;
inline constexpr QLatin1StringView referralIncome = "/help/referral-income"_L1;
inline constexpr QLatin1StringView referralStatement = "/help/referral-statement"_L1;
} // namespace help

namespace hospital {
inline constexpr QLatin1StringView search = "/api/hospital/search"_L1;
} // namespace hospital

namespace image {
inline constexpr QLatin1StringView upload = "/api/image/upload"_L1;
inline constexpr QLatin1StringView uploadList = "/api/image/upload-list"_L1;
} // namespace image

namespace imtime {
// The path has no hyphen, so the name has no capital; docincomes, userdetail and setidcard follow
// the same rule. Raising a letter for looks would break the match between name and path.
inline constexpr QLatin1StringView editimtime = "/api/imtime/editimtime"_L1;
// The constant may share its namespace's name because the two live in different scopes. From
// outside it is endpoint::imtime::imtime; after this line, a bare `imtime` inside the namespace
// means the constant.
inline constexpr QLatin1StringView imtime = "/api/imtime/imtime"_L1;
} // namespace imtime

namespace income {
inline constexpr QLatin1StringView detail = "/api/income/detail"_L1;
inline constexpr QLatin1StringView docincomes = "/api/income/docincomes"_L1;
inline constexpr QLatin1StringView doclist = "/api/income/doclist"_L1;
// Here `doctor` is a constant, while in endpoint, clinic, order and preview it is a namespace. C++
// does not allow both in one scope, so a folder /api/income/doctor/ could not get its own
// namespace without renaming this. The same holds for message::doctor, message::manager and
// referral::doctor.
inline constexpr QLatin1StringView doctor = "/api/income/doctor"_L1;
inline constexpr QLatin1StringView index = "/api/income/index"_L1;
inline constexpr QLatin1StringView userdetail = "/api/income/userdetail"_L1;
} // namespace income

namespace information {
inline constexpr QLatin1StringView allRead = "/api/information/all-read"_L1;
inline constexpr QLatin1StringView count = "/api/information/count"_L1;
inline constexpr QLatin1StringView list = "/api/information/list"_L1;
inline constexpr QLatin1StringView read = "/api/information/read"_L1;
} // namespace information

namespace invite {
inline constexpr QLatin1StringView link = "/api/invite/link"_L1;
} // namespace invite

namespace link {
inline constexpr QLatin1StringView data = "/api/link/data"_L1;
} // namespace link

namespace manager {
inline constexpr QLatin1StringView add = "/api/manager/add"_L1;
inline constexpr QLatin1StringView clinicList = "/api/manager/clinic-list"_L1;
inline constexpr QLatin1StringView delete_ = "/api/manager/delete"_L1;
inline constexpr QLatin1StringView info = "/api/manager/info"_L1;
inline constexpr QLatin1StringView inviteAdmin = "/api/manager/invite-admin"_L1;
inline constexpr QLatin1StringView loginLog = "/api/manager/login-log"_L1;
} // namespace manager

namespace message {
inline constexpr QLatin1StringView doctor = "/api/message/doctor"_L1;
inline constexpr QLatin1StringView manager = "/api/message/manager"_L1;
inline constexpr QLatin1StringView readMessage = "/api/message/read-message"_L1;
} // namespace message

namespace oauth {
inline constexpr QLatin1StringView auth = "/oauth/auth"_L1;
} // namespace oauth

namespace order {
inline constexpr QLatin1StringView acceptBackPay = "/api/order/accept-back-pay"_L1;
inline constexpr QLatin1StringView cancel = "/api/order/cancel"_L1;
inline constexpr QLatin1StringView details = "/api/order/details"_L1;
inline constexpr QLatin1StringView doctorList = "/api/order/doctor-list"_L1;
inline constexpr QLatin1StringView rejectBackPay = "/api/order/reject-back-pay"_L1;
} // namespace order

namespace order::clinic {
// The word clinic is both the folder and part of the last segment, so it appears twice in the
// qualified name. manager::clinicList is another path, /api/manager/clinic-list.
inline constexpr QLatin1StringView clinicList = "/api/order/clinic/clinic-list"_L1;
} // namespace order::clinic

namespace order::doctor {
inline constexpr QLatin1StringView confirm = "/api/order/doctor/confirm"_L1;
inline constexpr QLatin1StringView confirmService = "/api/order/doctor/confirm-service"_L1;
inline constexpr QLatin1StringView list = "/api/order/doctor/list"_L1;
} // namespace order::doctor

namespace preview {
// The Prefix ending also keeps the names apart: a plain `doctor` in this namespace would collide
// with the nested namespace preview::doctor below.
inline constexpr QLatin1StringView clinicPrefix = "/preview/clinic/"_L1;
inline constexpr QLatin1StringView doctorPrefix = "/preview/doctor/"_L1;
inline constexpr QLatin1StringView servicePrefix = "/preview/service/"_L1;
} // namespace preview

namespace preview::article {
inline constexpr QLatin1StringView detailsPrefix = "/preview/article/details/"_L1;
} // namespace preview::article

namespace preview::doctor {
// This complete path begins with the text of preview::doctorPrefix. Code that sorts addresses by
// their start must test for it first, or "desc-qrcode" would be taken for a doctor's id.
inline constexpr QLatin1StringView descQrcode = "/preview/doctor/desc-qrcode"_L1;
} // namespace preview::doctor

namespace preview::invite {
// Opens a page for one id, unlike manager::inviteAdmin, which is a complete path under /api with
// nothing to append.
inline constexpr QLatin1StringView inviteAdminPrefix = "/preview/invite/invite-admin/"_L1;
inline constexpr QLatin1StringView inviteDoctorPrefix = "/preview/invite/invite-doctor/"_L1;
inline constexpr QLatin1StringView invitePartnerPrefix = "/preview/invite/invite-partner/"_L1;
} // namespace preview::invite

namespace preview::show {
inline constexpr QLatin1StringView doctorCancelPrefix = "/preview/show/doctor-cancel/"_L1;
} // namespace preview::show

namespace project {
inline constexpr QLatin1StringView list = "/api/project/list"_L1;
} // namespace project

namespace quordoc::advice {
// `quordoc` is a top folder of its own, outside /api, so it stays in the name; its constants all
// sit one namespace deeper, by subfolder.
inline constexpr QLatin1StringView add = "/quordoc/advice/add"_L1;
inline constexpr QLatin1StringView addVoice = "/quordoc/advice/add-voice"_L1;
inline constexpr QLatin1StringView list = "/quordoc/advice/list"_L1;
} // namespace quordoc::advice

namespace quordoc::medicine {
inline constexpr QLatin1StringView type = "/quordoc/medicine/type"_L1;
} // namespace quordoc::medicine

namespace quordoc::meeting {
inline constexpr QLatin1StringView agree = "/quordoc/meeting/agree"_L1;
inline constexpr QLatin1StringView end = "/quordoc/meeting/end"_L1;
inline constexpr QLatin1StringView meetingStatus = "/quordoc/meeting/meeting-status"_L1;
inline constexpr QLatin1StringView reject = "/quordoc/meeting/reject"_L1;
} // namespace quordoc::meeting

namespace referral {
inline constexpr QLatin1StringView create = "/api/referral/create"_L1;
inline constexpr QLatin1StringView details = "/api/referral/details"_L1;
inline constexpr QLatin1StringView doctor = "/api/referral/doctor"_L1;
inline constexpr QLatin1StringView history = "/api/referral/history"_L1;
inline constexpr QLatin1StringView income = "/api/referral/income"_L1;
} // namespace referral

namespace request {
// quordoc::meeting::end has the same short name but another path, so keep the namespace at the
// call. This text is also the start of /api/request/end-voice.
inline constexpr QLatin1StringView end = "/api/request/end"_L1;
inline constexpr QLatin1StringView endVoice = "/api/request/end-voice"_L1;
inline constexpr QLatin1StringView talkResponse = "/api/request/talk-response"_L1;
inline constexpr QLatin1StringView voiceAccount = "/api/request/voice-account"_L1;
} // namespace request

namespace service {
// Holds the list alone; the paths that create, edit or delete a service belong to clinic::service
// and doctor::service.
inline constexpr QLatin1StringView list = "/api/service/list"_L1;
} // namespace service

namespace sms {
inline constexpr QLatin1StringView code = "/api/sms/code"_L1;
} // namespace sms

namespace times {
inline constexpr QLatin1StringView list = "/api/times/list"_L1;
} // namespace times

namespace user {
inline constexpr QLatin1StringView applyVerfity = "/api/user/apply-verfity"_L1;
inline constexpr QLatin1StringView changePwd = "/api/user/change-pwd"_L1;
inline constexpr QLatin1StringView judge = "/api/user/judge"_L1;
inline constexpr QLatin1StringView logout = "/api/user/logout"_L1;
inline constexpr QLatin1StringView qualification = "/api/user/qualification"_L1;
// BaseRequest adds `ver` by default, and choosing this path does not change that: the caller
// registering a device id has to pass Version::LeftOut itself.
inline constexpr QLatin1StringView setDeviceId = "/api/user/set-device-id"_L1;
inline constexpr QLatin1StringView setNamePwd = "/api/user/set-name-pwd"_L1;
inline constexpr QLatin1StringView setidcard = "/api/user/setidcard"_L1;
inline constexpr QLatin1StringView updateAvatar = "/api/user/update-avatar"_L1;
} // namespace user

} // namespace endpoint
