namespace backend {}
