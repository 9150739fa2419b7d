# Two users saving the same rows at once, each pair in both orders: no
# deadlock, the second one waits and then goes through or is refused in
# words, and the rows keep their rule.
vesko_test(test_carreras test_carreras.cpp)
