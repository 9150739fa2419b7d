-- Reads of the two-column catalogues (id and description) of a member's file,
-- of the departments and of the notice types: by id, NULL gives the whole
-- catalogue in id order. Then the modules with their menu.

-- ---------------------------------------------------------------- modules
-- The module number is the menu number times 100 plus the option
-- (module 503 sits in menu 5), so the menu comes from the number. The
-- department whose new users get the modules of a menu allowed by default
-- is the institution's own choice, kept in departamentomenu (none: 0).
CREATE TABLE departamentomenu (
  menu           integer PRIMARY KEY,
  departamentoid integer NOT NULL REFERENCES departamento
);
