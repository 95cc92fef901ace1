#pragma once

#include "Controllers/Base/Palette.h"
#include "Models/Account/UserInfoModel.h"
#include "Models/Contacts/ListModel.h"
#include "Platform/ui/TableView.h"

#include <QLabel>

// A member row: round picture, name with the real-name mark beside it, and the mobile number. The
// row sizes itself when filled; tables read its height from a filled row.
class FansCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "FansCell";
    static constexpr auto kVerifiedText = "实名认证";
    static constexpr auto kUnverifiedText = "未实名认证";
    static inline const QColor kVerifiedColor = Palette::kGreen;
    static inline const QColor kUnverifiedColor = Palette::kQuietGrey;
    static constexpr int kAvatarSide = 56;

    explicit FansCell(QWidget* parent = nullptr);

    void fillDataWithInfo(const ListModel& fan);
    void fillDataWithInfo(const UserInfoModel& user);

    QLabel* headImgView;
    QLabel* nameLab;
    QLabel* statusLab;
    QLabel* phoneLab;
    QWidget* topLine;
    QWidget* bottomLine;

private:
    void fill(const QString& avatar, const QString& realname, int verified, const QString& mobile);
};
