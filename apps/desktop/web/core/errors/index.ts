export { asError } from './asError'
