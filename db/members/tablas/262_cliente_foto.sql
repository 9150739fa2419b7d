-- A member's photo: a large object whose id the member's row keeps (0: no
-- photo). The client stores the picture, records it with ifoto and, in the
-- same transaction, unlinks the photo it replaces; dfoto clears the
-- reference and the client unlinks the object in the same transaction.
ALTER TABLE cliente ADD COLUMN fotooid oid NOT NULL DEFAULT 0;
