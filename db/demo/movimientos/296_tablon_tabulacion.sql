-- Demo notices for the notice-board report (Cobranza > Reportes > Tablon
-- Avisos): notices of both first types left today on the demo members'
-- files by the administrator, one of them long enough to wrap in the PDF,
-- and an older promotion that expired yesterday (widen the period to see
-- it as VENCIDO). The cash tabulation report (Caja > Reportes > Tabulación)
-- needs nothing here: the demo cash desk (040_caja.sql, 230_reportes_pld.sql)
-- already registers today's folios with their notes and a cheque.
INSERT INTO tablon(sucursalid, serie, clienteid, fechatablon, texto, vigente, fechavencimiento, acepto,
                   tipotablonid)
VALUES (1, 'ADM', 1, current_date, 'EG-1 LLAMAR AL SOCIO PARA RECORDARLE SU PAGO DEL VIERNES.', 1,
        current_date + 30, 0, 1),
       (1, 'ADM', 2, current_date,
        'EG-2 PROMOCION DE INVERSION A PLAZO FIJO: OFRECER AL SOCIO LA TASA PREFERENTE DE LA TEMPORADA '
        || 'PARA DEPOSITOS NUEVOS A 90, 180 Y 360 DIAS, CON EL BENEFICIO ADICIONAL DE NO COBRAR COMISION '
        || 'POR APERTURA NI POR MANEJO DE CUENTA DURANTE EL PRIMER AÑO. EXPLICAR QUE EL RENDIMIENTO SE '
        || 'PAGA AL VENCIMIENTO Y QUE PUEDE RENOVARSE AUTOMATICAMENTE. ENTREGAR EL FOLLETO DE LA '
        || 'PROMOCION Y ANOTAR SI EL SOCIO ACEPTA O NO LA OFERTA.', 1, current_date + 60, 0, 2),
       (1, 'ADM', 1, current_date - 10, 'EG-3 PROMOCION DE SEGURO DE VIDA PARA AHORRADORES.', 1,
        current_date - 1, 0, 2);
