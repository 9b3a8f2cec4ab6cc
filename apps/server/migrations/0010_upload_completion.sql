-- A completion under way names how many parts it joins (1 to N, in order),
-- so that one cut off by a stop is finished at the next start.
ALTER TABLE uploads ADD COLUMN joining_parts INTEGER;
