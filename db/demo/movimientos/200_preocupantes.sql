-- Demo notes of worrying operations, written by the administrator (ADM),
-- so that "Registro interna preocupante" lists them when it opens: one of
-- last week and one of today, the newest first in the list.
INSERT INTO ipreocupante(usuario, fecha, concepto) VALUES
  ('ADM', current_date - 7, 'EMPLEADO DE VENTANILLA FRACCIONA DEPOSITOS DE UN MISMO SOCIO EN VARIOS DIAS PARA NO '
                            'LLEGAR AL UMBRAL DE EFECTIVO'),
  ('ADM', current_date, 'PROMOTOR ACEPTA DOCUMENTOS DE IDENTIFICACIÓN SIN COTEJAR CONTRA EL ORIGINAL');
