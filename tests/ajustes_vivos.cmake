# Settings under live rows: the chart keeps an account with subaccounts a
# summary account, suppliers and users name accounts that take postings,
# collection acts on loans that owe, and a risk profile and a branch's
# schema are refused in words.
vesko_test(test_ajustes_vivos test_ajustes_vivos.cpp)
