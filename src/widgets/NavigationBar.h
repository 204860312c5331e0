#pragma once

#include <QElapsedTimer>
#include <QIcon>
#include <QToolBox>
#include <QVector>

class QListWidget;
class QListWidgetItem;

// The grouped shortcut bar on the left of the main window: groups that open like drawers, each
// with large-icon items. Reports which item was chosen by its key, once per click, double click
// or Enter.
class NavigationBar : public QToolBox {
    Q_OBJECT
public:
    explicit NavigationBar(QWidget* parent = nullptr);

    // Icons by their number, from 1.
    void setIcons(const QVector<QIcon>& icons) { icons_ = icons; }
    void addGroup(const QString& key, const QString& caption);
    void addItem(const QString& groupKey, const QString& key, const QString& caption, int icon,
                 const QString& toolTip);
    void setItemEnabled(const QString& key, bool enabled);
    bool isItemEnabled(const QString& key) const;
    QStringList groupKeys() const;
    QStringList itemKeys(const QString& groupKey) const;
    QListWidgetItem* item(const QString& key) const;
    QListWidget* group(const QString& key) const;
    // Clicks the item as the user would (tests and keyboard use).
    void click(const QString& key);

Q_SIGNALS:
    void itemClicked(const QString& key);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void choose(QListWidgetItem* item);
    void fitItems(QListWidget* list) const;

    QVector<QIcon> icons_;
    QStringList groupKeys_;
    // The last item chosen and when: the second click of a double click chooses nothing more.
    QString lastKey_;
    QElapsedTimer lastChosen_;
};
