#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/TableView.h"

#include <QPointer>
#include <QStringList>

// "设置与帮助": help, the role's agreement, the version, the role's QQ group, the password change and
// the log-out.
class KDWHelpToSetUpVC final : public BaseViewController,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate,
                               public platform::AlertViewDelegate {
    Q_OBJECT
public:
    static constexpr int kLogOutAlertTag = 200;
    static constexpr auto kLogOutQuestion = "您确定要退出登录？";

    explicit KDWHelpToSetUpVC(QWidget* parent = nullptr);

    // "V<short version>.ZS<build number in upper-case hexadecimal>".
    static QString versionText(const QString& shortVersion, quint64 buildNumber);
    // The QQ exchange group of the role, from the configuration.
    static QString groupNumber(bool isDoctor);

    const QString& agreement() const { return m_agreement; }
    const QString& urlStr() const { return m_urlStr; }
    const QStringList& stateArray() const { return m_stateArray; }
    platform::TableView* tableView() const { return m_tableView; }

    void quitLoginClick();
    // Logs out whatever the server answers: the messaging log-off, the role's log-in screen, and the
    // stored session removed.
    static void logOut();

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) override;

protected:
    void viewDidLoad() override;

private:
    QString m_agreement;
    QString m_urlStr;
    QList<QStringList> m_array;
    QStringList m_stateArray;
    QPointer<platform::TableView> m_tableView;
};
