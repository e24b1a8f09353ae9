#include "testsupport.h"
class T : public QObject { Q_OBJECT private slots: void none() {} };
FX_TEST_MAIN(T)
#include "tst_clauseassembly.moc"
