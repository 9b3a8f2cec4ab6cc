export { applyReadingStyles } from './appearance/applyReadingStyles'
