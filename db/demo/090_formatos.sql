-- The member's application, document checklist and privacy notice print on
-- our own templates (the working folder gets them from scripts/run).
UPDATE formatodocumento SET tipoformato = 1
 WHERE documento IN ('solicitud', 'checklist', 'avisoprivacidad');
