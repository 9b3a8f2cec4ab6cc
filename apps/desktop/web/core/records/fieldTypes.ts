import { z } from 'zod'

/** An ISO 8601 date-time, kept as the text the server sent. */
export const dateTime = z.iso.datetime({ offset: true, local: true })
