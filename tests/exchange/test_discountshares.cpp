/*
 * Runs sixty seeded rounds in which the same discount fields reach one engine straight from a
 * record builder and another through a written section and the parser. Both receipts then get
 * identical calls in the same order, because their line sums, receipt discount and messages are
 * compared directly. The fixed seeds make a failing round repeat exactly.
 */
#include "../discount/allkinds.h"
#include "../discount/discountfixture.h"

#include "discountrecords/sectionwriter.h"
#include "exchange/datafilestream.h"
#include "exchange/fileparser.h"

#include <QRandomGenerator>

namespace {

// The same fields through the record builder and through a written section
// read back by the parser give every generated receipt the same shares.
TEST(DiscountShares, BuiltAndReadDiscountsGiveTheSameShares)
{
    QRandomGenerator lines(2512);
    int discounted = 0;
    for (int round = 0; round < 60; ++round) {
        // Two generators with one seed: a shared one would give the writer different fields from
        // the builder.
        QRandomGenerator fieldsA{quint32(round)}, fieldsB{quint32(round)};
        discountrecords::RecordBuilder builder;
        discountrecords::SectionWriter writer;
        // Rounds 0, 3, 6 and so on set a maximum of 4000, the others 0.
        builder.maxPercent(round % 3 ? 0 : 4000);
        writer.maxPercent(round % 3 ? 0 : 4000);
        fillAllKinds(builder, fieldsA);
        fillAllKinds(writer, fieldsB);

        DiscountReceipt built, read;
        built.receipt.setAllowFullDiscount(true);
        read.receipt.setAllowFullDiscount(true);
        builder.install(*built.engine);
        const QByteArray section = writer.section();
        DataFileStream in(section.constData(), section.size());
        discount::Discount source(nullptr);
        ASSERT_TRUE(FileParser::readDiscounts(in, source));
        // A reader that stops before the end of the section fails here.
        ASSERT_EQ(in.bytesLeft(), 0);
        ASSERT_EQ(source.discounts().size(), built.engine->discounts().size());
        read.engine->setMaxPercent(source.maxPercent());
        read.engine->setDiscounts(source);

        const int count = 1 + lines.bounded(10);
        for (int i = 0; i < count; ++i) {
            const QString code = QStringLiteral("C%1").arg(1 + lines.bounded(4));
            const qint32 price = 100 + lines.bounded(20000);
            // One draw in three gives 1 to 3000, the rest 1000, 2000 or 3000.
            const qint32 quantity = lines.bounded(3) == 0 ? 1 + lines.bounded(3000) : 1000 * (1 + lines.bounded(3));
            ASSERT_TRUE(built.add(code, price, quantity));
            ASSERT_TRUE(read.add(code, price, quantity));
        }
        if (lines.bounded(2)) {
            built.receipt.addDiscountCode(QStringLiteral("SROK"));
            read.receipt.addDiscountCode(QStringLiteral("SROK"));
        }
        EXPECT_EQ(read.lineSums(), built.lineSums()) << "receipt " << round;
        EXPECT_EQ(read.receipt.receiptDiscount().value(), built.receipt.receiptDiscount().value()) << "receipt " << round;
        EXPECT_EQ(read.receipt.chequeMessages().values(), built.receipt.chequeMessages().values()) << "receipt " << round;
        discounted += built.receipt.receiptDiscount().value() > 0;
    }
    // Without enough discounted receipts the comparisons could pass on zeros alone.
    EXPECT_GT(discounted, 40);
}

} // namespace
