/*
 * Builds the plain Qt side: a QTableView over a QSqlRelationalTableModel of people, on its own
 * SQLite connection to the GridDatabase file. The model replaces the lang, prof and country
 * columns by the names from their tables.
 */
#include "bench/grid/QtPeopleGrid.h"

#include "bench/grid/GridDatabase.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRelationalTableModel>
#include <QTableView>
#include <stdexcept>

namespace bench {

namespace {

// Columns of people that hold keys of the lookup tables.
constexpr int kLangColumn = 5;
constexpr int kProfColumn = 6;
constexpr int kCountryColumn = 7;

void TurnEventLoop() {
    QCoreApplication::processEvents();
}

} // namespace

QtPeopleGrid::QtPeopleGrid() {
    // A counter gives each instance its own connection name, for example bench_grid_qt_1 and then
    // bench_grid_qt_2.
    static int connections = 0;
    connection_ = QStringLiteral("bench_grid_qt_%1").arg(++connections);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(QString::fromStdString(GridDatabase::Get().FileName()));
    if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
    model_ = std::make_unique<QSqlRelationalTableModel>(nullptr, db);
    model_->setTable(QStringLiteral("people"));
    // A left join keeps people whose key has no row in a code table, rather than dropping them.
    model_->setJoinMode(QSqlRelationalTableModel::LeftJoin);
    model_->setRelation(kLangColumn, QSqlRelation("lang", "id", "name"));
    model_->setRelation(kProfColumn, QSqlRelation("prof", "id", "name"));
    model_->setRelation(kCountryColumn, QSqlRelation("country", "id", "name"));
    view_ = std::make_unique<QTableView>();
    view_->setModel(model_.get());
    view_->resize(kWindowWidth, kWindowHeight);
    view_->show();
    // The view paints its cells on its viewport, so the viewport is the widget counted.
    CountFramesOf(view_->viewport());
    TurnEventLoop();
}

QtPeopleGrid::~QtPeopleGrid() {
    // The view and model are destroyed before the connection is removed, because the model holds
    // that database.
    view_.reset();
    model_.reset();
    QSqlDatabase::removeDatabase(connection_);
}

void QtPeopleGrid::Open() {
    if (!model_->select()) throw std::runtime_error(model_->lastError().text().toStdString());
    view_->setCurrentIndex(model_->index(0, 1));
    TurnEventLoop();
}

QWidget* QtPeopleGrid::Window() const {
    return view_.get();
}

void QtPeopleGrid::GoToLastRow() {
    // The model fetches rows in batches, so every row is fetched before rowCount gives the true
    // last row.
    while (model_->canFetchMore())
        model_->fetchMore();
    view_->setCurrentIndex(model_->index(model_->rowCount() - 1, 1));
    TurnEventLoop();
}

void QtPeopleGrid::PageDown() {
    Press(view_.get(), Qt::Key_PageDown);
}

long long QtPeopleGrid::CurrentRow() const {
    return view_->currentIndex().row() + 1;
}

bool QtPeopleGrid::AtLastRow() const {
    return !model_->canFetchMore() && view_->currentIndex().row() == model_->rowCount() - 1;
}

} // namespace bench
