export {
  createProNotesOrder,
  listOrders,
  markOrderInReview,
  openProNotesOrder,
  organisationTurnaround,
  quoteProNotesOrder,
  type ProNotesOrder,
  type ProNotesQuote,
  type Turnaround,
} from './api/ordersApi'
export { ProNotesDialog, minimumOrderAmount, type ProNotesDialogProps } from './components/ProNotesDialog'
