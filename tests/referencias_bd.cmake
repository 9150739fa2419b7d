# References to catalogue rows that do not exist, flags outside their list
# and a bank account's number repeated, refused for every writer in words
# naming the field; every reference column of the written tables checked or
# listed with its reason.
vesko_test(test_referencias_bd test_referencias_bd.cpp)
