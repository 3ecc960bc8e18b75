#include "exchange/fileparser.h"

#include "core/authcodetable.h"
#include "core/logwriter.h"
#include "receipt/goodscatalogue.h"

#include <QMutexLocker>

FileParser::FileParser() = default;
FileParser::~FileParser() = default;

bool FileParser::parseFile(const QString &filename, int dataType)
{
    QMutexLocker lock(&m_mutex);
    // A ready-made set stands for the file of its kind.
    if (dataType == 0 && m_readyGoods) {
        m_goods = std::move(m_readyGoods);
        return true;
    }
    if (dataType == 1 && m_readyUsers) {
        m_users = std::move(m_readyUsers);
        return true;
    }
    logMessage(QStringLiteral("FileParser"), LOG_ERRR,
               QStringLiteral("Не удалось разобрать файл '%1' (тип %2): формат данных не поддерживается")
                   .arg(filename)
                   .arg(dataType),
               QStringLiteral("FileParser::parseFile"));
    return false;
}

void FileParser::holdBaseData(std::unique_ptr<GoodsCatalogue> goods)
{
    QMutexLocker lock(&m_mutex);
    m_readyGoods = std::move(goods);
}

void FileParser::holdAuthData(std::unique_ptr<AuthCodeTable> users)
{
    QMutexLocker lock(&m_mutex);
    m_readyUsers = std::move(users);
}

void FileParser::activateAuthData(AuthCodeTable &target)
{
    QMutexLocker lock(&m_mutex);
    if (!m_users)
        return;
    target = *m_users;
    m_users.reset();
}

void FileParser::activateBaseData(GoodsCatalogue &target)
{
    QMutexLocker lock(&m_mutex);
    if (!m_goods)
        return;
    target.assignFrom(*m_goods);
    m_goods.reset();
}

// Restrictions, favourites, pictures, scripts and updates come only from
// files, which are not read yet: nothing is ever held for them.
void FileParser::activateRestrictions(SaleRestrictionStore &) {}
void FileParser::activateFavorites(FavoritesStore &) {}
void FileParser::activatePictures(PictureStore &) {}
void FileParser::takeFormatterScript(QString &) {}
void FileParser::takeUpdaterPath(QString &) {}
