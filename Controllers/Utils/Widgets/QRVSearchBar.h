#pragma once

#include "Controllers/Base/Palette.h"

#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QRVSearchBar;

class QRVSearchBarDelegate {
public:
    virtual ~QRVSearchBarDelegate() = default;
    // The text after a change; never empty.
    virtual void searchBarTextDidChange(QRVSearchBar* searchBar, const QString& text)
    {
        (void)searchBar;
        (void)text;
    }
    // The text was deleted, or cleared with the field's clear button.
    virtual void searchBarCancelButtonClicked(QRVSearchBar* searchBar) { (void)searchBar; }
};

// A one-line search field of the screen's width and 44 points, with an icon at its left and a
// hairline under it, that tells its delegate of every change of the text the user makes.
class QRVSearchBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;
    static inline const QColor kHairlineColor = Palette::kFieldBorder;

    static QRVSearchBar* searchBarWithSearchImageName(
        const QString& imageName, const QString& placeholder, const QPoint& point, QWidget* parent = nullptr);

    // Not owned; forgotten when it is a QObject that goes.
    void setDelegate(QRVSearchBarDelegate* delegate);
    QRVSearchBarDelegate* delegate() const;

    QLabel* iconView() const { return m_icon; }
    QLineEdit* textField() const { return m_textField; }
    QWidget* hairline() const { return m_hairline; }

private:
    QRVSearchBar(const QString& imageName, const QString& placeholder, QWidget* parent);
    void textEdited(const QString& text);

    QLabel* m_icon;
    QLineEdit* m_textField;
    QWidget* m_hairline;
    QRVSearchBarDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
};
